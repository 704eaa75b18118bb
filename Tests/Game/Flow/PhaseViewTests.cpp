/*
 * Sends phase requests through the game's event object and compares what is then on screen with an
 * expected snapshot. Look gathers cameras, windows and the header's panel into one Seen value, so
 * a single comparison also catches a screen that changed when it should not have. Requests take
 * effect at once on the session's phase, while sliding screens need frames to settle, so the tests
 * step before comparing a full look. The defeat tests also follow the coins into the saved
 * profile, the haptics and the analytics.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Code/Enums/HapticPreset.h"
#include "Code/Other/RewardService.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Media/RecordingHaptics.h"
#include "Engine/Platform/RecordingAnalytics.h"
#include "Tests/Game/Flow/FlowGame.h"

namespace GameTests {
namespace {

// What the player sees in one phase: the two cameras and the screens.
struct Seen {
    // Look and the constants below fill these by position, so a new or moved field has to be
    // changed in all of them together.
    bool BuildingCamera, BattleCamera, MenuShown, BattleDisplayShown, BuildScreenShown, GameOverShown, VictoryShown;
    bool HeaderOnBattlePanel;
    bool operator==(const Seen&) const = default;
};

// Dereferences every screen unchecked, so it needs a scene whose screen registry is complete.
Seen Look(FlowGame& game) {
    GameUI& ui = game.Ui();
    return {game.View().BuildingCamera()->Enabled(),
            game.View().BattleCamera()->Enabled(),
            ui.Menu->Owner().ActiveSelf(),
            ui.GameContainerUI->Owner().ActiveSelf(),
            ui.BuildingPhaseUI->Owner().ActiveSelf(),
            ui.GameOverWindow->Owner().ActiveSelf(),
            ui.VictoryWindow->Owner().ActiveSelf(),
            ui.HeaderUI->CurrentContent() == ui.HeaderUI->GameContent.Get()};
}

int HapticsOf(FlowGame& game, HapticPreset preset) {
    int n = 0;
    // The recorder keeps plain numbers, so the preset is compared by its numeric value; each match
    // adds one.
    for (const auto& call : game.test.Host().Haptics().Calls) n += call.Value == static_cast<int>(preset);
    return n;
}

// The battle camera and the menu are on, and the header is not on its battle panel.
const Seen MenuLook{false, true, true, false, false, false, false, false};
// The building camera, the battle display and the build screen are on, with the header on its
// battle panel.
const Seen BuildLook{true, false, false, true, true, false, false, true};

TEST(PhaseView, EnteringTheSceneShowsTheMenuAndLogsThePhaseOnce) {
    FlowGame game;
    ASSERT_TRUE(game.booted);
    EXPECT_EQ(Look(game), MenuLook);
    const auto lines = game.test.Log().Texts(Engine::LogLevel::Info);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Menu"), 1) << "applied when enabled and at start, logged once";
    EXPECT_EQ(game.Session().Phase, GamePhase::Menu);
    // The first error is read only when the check fails, because the message operands are not
    // evaluated on success; an empty list is therefore never indexed.
    EXPECT_TRUE(game.Errors().empty()) << game.Errors()[0];
}

TEST(PhaseView, EachPhaseSwitchesCamerasAndScreens) {
    FlowGame game;
    ASSERT_TRUE(game.booted);
    game.Events().PhaseRequested(GamePhase::Build);
    // Seventy frames, a little over a second, let the sliding screens reach their end state before
    // the look is taken.
    game.test.Step(70);
    EXPECT_EQ(Look(game), BuildLook);

    game.Events().PhaseRequested(GamePhase::Combat);
    game.test.Step(70);
    // The header stays on its battle panel and the battle display stays up; the build screen slides away.
    EXPECT_EQ(Look(game), (Seen{false, true, false, true, false, false, false, true}));
    EXPECT_EQ(game.Session().Phase, GamePhase::Combat);

    // The request comes straight after combat, whose look differs from the build look, so a
    // request that was ignored would fail the comparison.
    game.Events().PhaseRequested(static_cast<GamePhase>(17));
    game.test.Step(70);
    EXPECT_EQ(Look(game), BuildLook) << "a phase outside the named ones is shown as a build phase";

    game.Events().PhaseRequested(GamePhase::Win);
    EXPECT_EQ(game.Session().Phase, GamePhase::Win);
    // Checked without a step in between: the build look just before had this camera on, so the
    // switch has to happen within the request itself.
    EXPECT_FALSE(game.View().BuildingCamera()->Enabled());
    EXPECT_FALSE(game.Ui().VictoryWindow->Owner().ActiveSelf()) << "the wave-end watcher opens the victory window";
}

TEST(PhaseView, AWinHidesTheGameOverWindowAndLeavesTheVictoryWindowToTheWatcher) {
    FlowGame game;
    ASSERT_TRUE(game.booted);
    // Both windows are forced open first, so the checks show which one the win closes and which
    // one it leaves alone.
    game.Ui().GameOverWindow->Owner().SetActive(true);
    game.Ui().VictoryWindow->Owner().SetActive(true);
    game.Events().PhaseRequested(GamePhase::Win);
    EXPECT_FALSE(game.Ui().GameOverWindow->Owner().ActiveSelf());
    EXPECT_TRUE(game.Ui().VictoryWindow->Owner().ActiveSelf());
}

TEST(PhaseView, GameOverPaysOnceAndOnlyAMenuRequestLeavesIt) {
    FlowGame game(0, 1);
    ASSERT_TRUE(game.booted);
    auto* rewards = game.App().Resolve<RewardService>();
    // The arguments are the win flag, the location and the level, matching the profile this game
    // was started with.
    const int defeatCoins = rewards->CalcCoins(false, 0, 1);
    ASSERT_GT(defeatCoins, 0);
    game.Events().PhaseRequested(GamePhase::Build);
    game.Events().PhaseRequested(GamePhase::Combat);
    game.test.Step(70);

    game.Events().PhaseRequested(GamePhase::GameOver);
    EXPECT_EQ(game.Session().Phase, GamePhase::GameOver);
    // The saved total can equal the reward because this profile starts with no coins.
    EXPECT_EQ(game.Saved().Coins, defeatCoins);
    EXPECT_EQ(HapticsOf(game, HapticPreset::LightImpact), 1);
    EXPECT_TRUE(game.Ui().GameOverWindow->Owner().ActiveSelf());

    // Taken before the two requests that must change nothing; the comparison five frames later
    // would also catch a screen that began to move.
    const Seen over = Look(game);
    game.Events().PhaseRequested(GamePhase::GameOver);
    game.Events().PhaseRequested(GamePhase::Build);
    game.test.Step(5);
    EXPECT_EQ(game.Saved().Coins, defeatCoins) << "a second GameOver pays nothing";
    EXPECT_EQ(HapticsOf(game, HapticPreset::LightImpact), 1);
    EXPECT_EQ(game.Session().Phase, GamePhase::GameOver) << "Build is ignored after a defeat";
    EXPECT_EQ(Look(game), over);

    game.Events().PhaseRequested(GamePhase::Menu);
    game.test.Step(5);
    EXPECT_EQ(game.Session().Phase, GamePhase::Menu);
    EXPECT_EQ(Look(game), MenuLook);
}

TEST(PhaseView, TheDefeatRewardIsForTheSavedLocationClampedToTheConfiguredOnes) {
    const struct {
        int SavedLocation, BootedScene, RewardLocation;
    } cases[] = {{7, FirstLocationScene + 2, 2}, {-3, FirstLocationScene, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.SavedLocation);
        Engine::TestHost test;
        GameSetup::Register(test.Host());
        test.Host().Preferences().SetString("SavedData", Profile(c.SavedLocation, 0));
        ASSERT_TRUE(test.Boot(c.BootedScene));
        test.Step(2);
        auto& app = test.Host().Project().Container();
        const int expected = app.Resolve<RewardService>()->CalcCoins(false, c.RewardLocation, 0);
        ASSERT_GT(expected, 0);
        // If two locations paid the same, the coin check could pass with the wrong one, so the
        // amounts are first shown to differ.
        ASSERT_NE(app.Resolve<RewardService>()->CalcCoins(false, 1, 0), expected) << "the locations pay apart";
        app.Resolve<GameEvents>()->PhaseRequested(GamePhase::GameOver);
        EXPECT_EQ(app.Resolve<SavedData>()->Coins, expected);
        // The cast is unchecked and relies on the test host supplying the recording analytics.
        const auto& events = static_cast<Engine::RecordingAnalytics&>(test.Host().Analytics()).Events;
        ASSERT_FALSE(events.empty());
        // The reward has to be the last event recorded, with the same amount as was added to the
        // profile.
        EXPECT_EQ(events.back().Amount, expected);
    }
}

}  // namespace
}  // namespace GameTests
