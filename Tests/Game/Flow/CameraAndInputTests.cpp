/*
 * Steps the booted game frame by frame and checks two things that follow from live input or state:
 * the battle camera's orbit and the movement direction. The camera test samples the heading before
 * and after a run of frames, while the input test changes a key or stick and steps once before
 * reading the result.
 */
#include <gtest/gtest.h>

#include "Code/Views/GameCameraController.h"
#include "Code/Views/InputReader.h"
#include "Engine/Cameras/OrbitalFollow.h"
#include "Engine/Input/Input.h"
#include "Tests/Game/Flow/FlowGame.h"

namespace GameTests {
namespace {

TEST(BattleCamera, OrbitsTheSurvivorsWhileLiveAndStopsWithoutATarget) {
    FlowGame game;
    ASSERT_TRUE(game.booted);
    auto* controller = game.Scene().Resolve<GameCameraController>();
    ASSERT_NE(controller, nullptr);
    Engine::VirtualCamera* cam = controller->VirtualCamera();
    ASSERT_NE(cam, nullptr) << "level set-up handed it the survivors";
    EXPECT_EQ(cam->Follow(), game.Session().SurvivorsTransform.Get());
    EXPECT_EQ(cam->LookAt(), game.Session().SurvivorsTransform.Get());
    Engine::CameraAxis& heading = cam->Orbital()->HeadingAxis();

    const float start = heading.Value;
    // Sixty steps make one second, so the heading should grow by about Speed(), within 0.5.
    game.test.Step(60);
    EXPECT_NEAR(heading.Value - start, controller->Speed(), 0.5f) << "one second of orbit in the menu";

    // The build phase's camera takes over; the battle camera keeps its heading until it is live again.
    game.Events().PhaseRequested(GamePhase::Build);
    // The first half second lets the switch to the other camera pass before the heading is
    // sampled; the next 30 frames must then leave it unchanged.
    game.test.Step(30);
    const float held = heading.Value;
    game.test.Step(30);
    EXPECT_FLOAT_EQ(heading.Value, held);
    game.Events().PhaseRequested(GamePhase::Combat);
    // Just over half a second of combat must move the heading forward, but by less than a full
    // second's worth.
    game.test.Step(31);
    EXPECT_GT(heading.Value, held);
    EXPECT_LT(heading.Value, held + controller->Speed());

    controller->SetSurvivors(nullptr);
    EXPECT_EQ(cam->Follow(), nullptr);
    EXPECT_EQ(cam->LookAt(), nullptr);
    const float stopped = heading.Value;
    game.test.Step(30);
    EXPECT_FLOAT_EQ(heading.Value, stopped);
}

TEST(MovementInput, KeysGiveTheDirectionAndReleasingThemGivesZero) {
    FlowGame game;
    ASSERT_TRUE(game.booted);
    auto* reader = game.test.GetRuntime().FindObjectOfType<InputReader>();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Direction(), Engine::Vec2(0, 0));
    game.test.KeyDown("W");
    game.test.Step();
    EXPECT_EQ(reader->Direction(), Engine::Vec2(0, 1));
    game.test.KeyDown("A");
    // Pressing A and releasing W before the same step gives pure left, with no diagonal left over.
    game.test.KeyUp("W");
    game.test.Step();
    EXPECT_EQ(reader->Direction(), Engine::Vec2(-1, 0));
    game.test.KeyUp("A");
    game.test.Step();
    EXPECT_EQ(reader->Direction(), Engine::Vec2(0, 0));
    game.test.Host().GetInput().StickMoved("Gamepad/leftStick", {0.05f, 0.05f});
    game.test.Step();
    EXPECT_EQ(reader->Direction(), Engine::Vec2(0, 0)) << "inside the stick's dead zone";
}

}  // namespace
}  // namespace GameTests
