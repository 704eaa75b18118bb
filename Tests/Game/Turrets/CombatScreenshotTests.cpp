/*
 * Plays a battle on the first level until bullets fly while a walker dies, then checks the
 * cooldown dials both in their state and in the drawn frame. CombatPicture adds card placing,
 * dealing a new hand and battle queries to ZombieGame. The random seed is set before each hand is
 * dealt, so seeding, dealing and placing must keep their order. The test is skipped where
 * offscreen rendering throws.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Code/Views/Turrets/BulletBehaviour.h"
#include "Code/Views/Turrets/TurretHudUI.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/Image.h"
#include "Engine/UI/Button.h"
#include "Tests/Game/Zombies/ZombieGame.h"

namespace {

using GameTests::ZombieGame;
using Type = PlaceableObjectType;

// These seeds are picked for the hands they deal. A change to the cards on offer, or to how many
// random numbers are drawn before dealing, can change the hand, and Place then reports a missing
// card.
constexpr std::uint64_t FirstHandWithAWire = 13;  // Turret1 Wire Wire SolarPanel
constexpr std::uint64_t HandWithATurret = 6;      // Turret1 Wire Turret1 Turret1

class CombatPicture : public ZombieGame {
public:
    CombatPicture() : ZombieGame(0, 0) {}

    // Drags the first card of the type from its icon to the cell, then looks up who occupies the
    // cell two frames later. A missing card adds a failure, but a drop that leaves no placeable
    // there only returns null, so callers have to assert the result.
    Engine::SceneObject* Place(Type type, int x, int y) {
        for (PlaceableItemUI* card : Cards()) {
            if (card->Data()->Type() != type) continue;
            Drag(CentreOf(*card->Icon()), CellOnScreen(x, y));
            test.Step(2);
            const int entity = Cell(x, y).OccupantEntity;
            auto& placeables = World().GetPool<PlaceableObjectComponent>();
            if (entity < 0 || !placeables.Has(entity)) return nullptr;
            PlaceableBehaviour* behaviour = placeables.Get(entity).PlaceableBehaviour.Get();
            return behaviour ? &behaviour->Owner() : nullptr;
        }
        ADD_FAILURE() << "the hand holds no " << ToString(type);
        return nullptr;
    }
    void ClickNewHand() {
        for (Engine::Button* button : test.GetRuntime().FindObjectsOfType<Engine::Button>())
            if (button->Owner().Name() == "RefreshButton") Click(CentreOf(*button));
        test.Step(2);
    }
    int Bullets() { return static_cast<int>(test.GetRuntime().FindObjectsOfType<BulletBehaviour>().size()); }
    // A death shows in two ways: a behaviour that is present but no longer alive, or an effect
    // object among the scene's roots. The effect still counts once the zombie itself can no longer
    // be found. rfind from position 0 is a prefix test, so names with a suffix match too.
    bool AZombieIsDying() {
        for (int e : Zombies())
            if (ZombieBehaviour* b = Zombie(e).ZombieBehaviour().Get(); b && !b->IsAlive()) return true;
        for (auto& root : test.GetRuntime().ActiveScene()->Roots())
            if (!root->IsDestroyed() && root->Name().rfind("ZombieDeathVfx", 0) == 0) return true;
        return false;
    }
};

// Combat on the first level as the player set it up: a turret fed through a
// wire from the generator fires at the walkers on the roof, one standing alone
// waits with its dial full. The frame is taken while bullets fly and a walker
// falls. With ROOF_SCREENSHOT_DIR set it is written there as turret-combat.png
// (the README's picture).
TEST(CombatScreenshot, BulletsInFlightCooldownDialsAndAFallingWalker) {
    CombatPicture game;
    ASSERT_TRUE(game.booted);
    try {
        // A trial render before any play: where it cannot be done, the test skips at once instead
        // of after a whole battle.
        game.test.RenderOffscreen(720, 1280);
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << e.what();
    }
    Engine::Random::Seed(FirstHandWithAWire);
    game.StartBuild();
    ASSERT_NE(game.Place(Type::Wire, 1, 3), nullptr);  // the generator stands on (1, 2)
    // The wire on (1, 3) joins the generator on (1, 2) to this turret on (1, 4). The second turret
    // goes to (4, 0), which touches none of them and so gets no energy.
    Engine::SceneObject* powered = game.Place(Type::Turret1, 1, 4);
    ASSERT_NE(powered, nullptr);
    Engine::Random::Seed(HandWithATurret);
    game.ClickNewHand();
    Engine::SceneObject* alone = game.Place(Type::Turret1, 4, 0);
    ASSERT_NE(alone, nullptr);

    TurretHudUI* poweredHud = powered->GetComponentInChildren<TurretHudUI>(true);
    TurretHudUI* aloneHud = alone->GetComponentInChildren<TurretHudUI>(true);
    ASSERT_NE(poweredHud, nullptr);
    ASSERT_NE(aloneHud, nullptr);
    // The dial is recognised by its radial fill, not by name; the first such image under the
    // display is taken.
    auto dialOf = [](TurretHudUI& hud) -> Engine::UiImage* {
        for (auto* image : hud.Owner().GetComponentsInChildren<Engine::UiImage>(true))
            if (image->GetFillMethod() == Engine::FillMethod::Radial360) return image;
        return nullptr;
    };
    Engine::UiImage* poweredFill = dialOf(*poweredHud);
    Engine::UiImage* aloneFill = dialOf(*aloneHud);
    ASSERT_NE(poweredFill, nullptr);
    ASSERT_NE(aloneFill, nullptr);

    game.PressPlay();
    ASSERT_EQ(game.Session().Phase, GamePhase::Combat);
    // Both conditions have to hold in the same frame, and the wait is capped at 60 * 60 = 3600.
    ASSERT_TRUE(game.test.StepUntil([&] { return game.Bullets() > 0 && game.AZombieIsDying(); }, 60 * 60))
        << "a walker falls while bullets fly";
    game.test.Step(3);  // the dial has begun to refill

    EXPECT_TRUE(poweredHud->CooldownVisible());
    // A turret that has not fired keeps a last shot time of -100 or lower, so this limit tells a
    // real shot from the starting value.
    EXPECT_GT(poweredHud->LastShotTime(), -100.0f) << "the powered turret has fired";
    EXPECT_TRUE(aloneHud->CooldownVisible());
    EXPECT_LE(aloneHud->LastShotTime(), -100.0f) << "the lone turret never fired";
    EXPECT_LT(poweredFill->FillAmount(), 1.0f) << "the powered turret's dial refills";
    EXPECT_FLOAT_EQ(aloneFill->FillAmount(), 1.0f);

    const Engine::Image image = game.test.RenderOffscreen(720, 1280);
    // Without the variable no file is written, but the pixel check below still runs.
    if (const char* dir = std::getenv("ROOF_SCREENSHOT_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Engine::WritePng(image, (std::filesystem::path(dir) / "turret-combat.png").string()));
    }
    // The lone turret's dial is drawn full above it, in the dial's colour.
    const Engine::Vec2 dial = game.ScreenOf(aloneHud->GetTransform().Position());
    // One pixel is sampled, at the display's position projected to the screen, so the render size
    // must match the one ScreenOf works with.
    const Engine::Color drawn = image.At(dial);
    const Engine::Color authored = aloneFill->GetColor();
    // The tolerance leaves room for blending: an authored channel of 0.80 accepts 0.65 to 0.95.
    EXPECT_NEAR(drawn.r, authored.r, 0.15f);
    EXPECT_NEAR(drawn.g, authored.g, 0.15f);
    EXPECT_NEAR(drawn.b, authored.b, 0.15f);
}

}  // namespace
