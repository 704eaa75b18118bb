#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "Engine/Cameras/Camera.h"
#include "Engine/Media/Animator.h"
#include "Engine/Render/Image.h"
#include "Tests/Game/Zombies/ZombieGame.h"

namespace {

using Engine::Vec2;
using Engine::Vec3;
using GameTests::ZombieGame;

// Combat on the second level: zombies on the walls and on the roof, then one
// burst into its death effect. With ROOF_SCREENSHOT_DIR set the frames are
// written there as zombies-climbing.png and zombie-death.png (the README's pictures).
TEST(ZombieScreenshot, ClimbingAndChasingZombiesAndADeathBurstAreDrawn) {
    ZombieGame game(0, 1);
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    const int w = 720, h = 1280;
    try {
        game.test.RenderOffscreen(w, h);
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << e.what();
    }
    game.PressPlay();
    // What combat shows: the build screen slides away; the camera looks at two walls.
    game.Screen().Hide();
    Engine::Transform& camera = Engine::Camera::Main()->GetTransform();
    camera.SetPosition({9.0f, 8.5f, -15.0f});
    camera.LookAt({0.0f, 3.2f, 0.0f});
    game.test.Step(70);  // within the wave's start delay: no zombie yet
    ASSERT_TRUE(game.Zombies().empty());
    const Engine::Image before = game.test.RenderOffscreen(w, h);

    ZombieBehaviour* climber = nullptr;
    ZombieBehaviour* chaser = nullptr;
    ASSERT_TRUE(game.test.StepUntil(
        [&] {
            climber = chaser = nullptr;
            for (int e : game.Zombies()) {
                ZombieComponent& z = game.Zombie(e);
                ZombieBehaviour* b = z.ZombieBehaviour().Get();
                if (!b) continue;
                const Vec3 p = b->GetTransform().Position();
                const Vec2 s = game.ScreenOf(p + Vec3(0.0f, 0.8f, 0.0f));
                if (s.x < 20 || s.y < 20 || s.x > w - 20 || s.y > h - 300) continue;  // in view, below the header
                // One climbing a wall the camera sees.
                if (z.State == ZombieState::Climb && p.y > 1.5f && (p.z < -4.0f || p.x > 4.0f)) climber = b;
                if (z.State == ZombieState::Chase) chaser = b;
            }
            return climber && chaser;
        },
        60 * 40));
    const Engine::Image image = game.test.RenderOffscreen(w, h);
    const char* dir = std::getenv("ROOF_SCREENSHOT_DIR");
    if (dir) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Engine::WritePng(image, std::filesystem::path(dir) / "zombies-climbing.png"));
    }
    for (ZombieBehaviour* z : {climber, chaser}) {
        const Vec2 at = game.ScreenOf(z->GetTransform().Position() + Vec3(0.0f, 0.8f, 0.0f));
        ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < w && at.y < h) << at.x << ", " << at.y;
        EXPECT_NE(image.At(at), before.At(at)) << "a zombie's body is drawn at " << at.x << ", " << at.y;
    }
    EXPECT_EQ(climber->Animator()->CurrentState(), "Climb");
    EXPECT_EQ(chaser->Animator()->CurrentState(), "Run");

    // A death throws its burst up from where the zombie stood.
    const Vec3 where = chaser->GetTransform().Position();
    chaser->ApplyDamage(1000, Vec3(0, 0, 1));
    game.test.Step(4);
    const Engine::Image burst = game.test.RenderOffscreen(w, h);
    int changed = 0;
    const Vec2 centre = game.ScreenOf(where + Vec3(0.0f, 0.6f, 0.0f));
    for (int dy = -30; dy <= 30; dy += 3)
        for (int dx = -30; dx <= 30; dx += 3) {
            const Vec2 p(centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy));
            if (burst.At(p) != image.At(p)) ++changed;
        }
    EXPECT_GT(changed, 10) << "particles around the dead zombie";
    if (dir) {
        EXPECT_TRUE(Engine::WritePng(burst, std::filesystem::path(dir) / "zombie-death.png"));
    }
}

}  // namespace
