/*
 * Boots the game from its loading scene with a chosen saved profile and steps it frame by frame,
 * watching the active scene and the one cover that hides scene changes. Launch owns the test host
 * and reads the cover through its static Instance, so its helpers follow whichever cover is
 * current. The tests first wait until the cover has opened, then start a restart and check how
 * fade, load and saved location follow one another. Waits are counted in frames with an upper
 * limit, so a stalled load fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include "Code/Statics/SceneTransition.h"
#include "Code/Views/LoadingSceneController.h"
#include "Engine/Core/Time.h"
#include "Tests/Game/Flow/FlowGame.h"

namespace GameTests {
namespace {

// Runs up to its first suspension when called, then goes on as frames are stepped. It writes
// through the closed pointer after the await, so the flag must outlive the fade; the caller keeps
// it as a local beside the stepping loop.
Engine::Task CloseThenMark(LoadingTransitionEffect* cover, float duration, bool* closed) {
    co_await cover->CloseState(duration);
    *closed = true;
}

// The game as a player starts it: the loading scene first, with a saved profile.
struct Launch {
    Engine::TestHost test;
    // The profile has to be in the preferences before Boot, because the scene to load is chosen
    // from the saved location.
    explicit Launch(int location, int level = 0) {
        GameSetup::Register(test.Host());
        test.Host().Preferences().SetString("SavedData", Profile(location, level));
        booted = test.Boot(LoadingScene);
    }
    // The default is applied before the constructor body runs, so it does not overwrite the result
    // of Boot.
    bool booted = false;
    int ActiveScene() { return test.Host().Scenes().ActiveSceneBuildIndex(); }
    // Passing true includes inactive objects. A cover that has opened is inactive, and the counts
    // of one taken after uncovering depend on finding it.
    std::vector<LoadingTransitionEffect*> Covers() {
        return test.GetRuntime().FindObjectsOfType<LoadingTransitionEffect>(true);
    }
    // Dereferences the instance unchecked, so a cover must exist; the first test asserts that
    // before its first use.
    Engine::UiImage& CoverImage() { return *LoadingTransitionEffect::Instance()->TransitionImage(); }
    // No cover at all counts as not uncovered, so a StepUntil on this cannot end before a cover
    // has appeared.
    bool Uncovered() {
        auto* cover = LoadingTransitionEffect::Instance();
        return cover && !cover->Owner().ActiveSelf();
    }
};

TEST(LoadingScene, LoadsTheSavedLocationsSceneBehindTheCoverThenUncovers) {
    const struct {
        int SavedLocation, ExpectedScene;
    } cases[] = {{0, FirstLocationScene}, {1, FirstLocationScene + 1}, {7, FirstLocationScene + 2}, {-4, FirstLocationScene}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.SavedLocation);
        Launch game(c.SavedLocation);
        ASSERT_TRUE(game.booted);
        game.test.Step();
        ASSERT_NE(LoadingTransitionEffect::Instance(), nullptr);
        EXPECT_FLOAT_EQ(game.CoverImage().GetColor().a, 1.0f) << "the cover starts opaque";
        EXPECT_TRUE(game.CoverImage().RaycastTarget());
        ASSERT_TRUE(game.test.StepUntil([&] { return game.ActiveScene() == c.ExpectedScene; }, 120));
        EXPECT_TRUE(game.Covers().front()->Owner().ActiveSelf()) << "still covered as the game scene goes live";
        ASSERT_TRUE(game.test.StepUntil([&] { return game.Uncovered(); }, 60));
        EXPECT_FLOAT_EQ(game.CoverImage().GetColor().a, 0.0f);
        EXPECT_FALSE(game.CoverImage().RaycastTarget());
        EXPECT_EQ(game.Covers().size(), 1u);
        EXPECT_TRUE(game.test.Log().Texts(Engine::LogLevel::Error).empty());
    }
}

TEST(LoadingScene, TheGameSceneWaitsATenthOfASecondAfterItsLoadIsReady) {
    Launch game(0);
    ASSERT_TRUE(game.booted);
    game.test.Step();  // the loading scene goes live
    game.test.Step();  // its start begins the background load, held at 0.9
    // Taken once the load has begun, so the elapsed time covers the load and the wait after it.
    // That makes a tenth of a second a lower bound, not an exact figure.
    const double startedAt = Engine::Time::RealTimeSinceStart();
    ASSERT_TRUE(LoadingSceneController::LoadStarted());
    ASSERT_TRUE(game.test.StepUntil([&] { return game.ActiveScene() == FirstLocationScene; }, 120));
    // The small allowance absorbs rounding in the accumulated frame times; at 60 frames per second
    // the wait is about six frames.
    EXPECT_GE(Engine::Time::RealTimeSinceStart() - startedAt, 0.1f - 1e-4f);
}

TEST(LoadingScene, ARestartInProgressDoesNotLoadWhenTheCoverIsOpenedMeanwhile) {
    Launch game(0);
    ASSERT_TRUE(game.booted);
    // Waiting for the open cover makes the restart's fade begin at alpha 0, which the bounds on
    // alpha below rely on.
    ASSERT_TRUE(game.test.StepUntil([&] { return game.Uncovered(); }, 180));
    SceneTransition::LoadSingleWithFade(ReloadingScene, 0.5f);
    game.test.Step(15);  // a quarter of a second into the fade
    const float alpha = game.CoverImage().GetColor().a;
    // The bounds are wide so that they hold whatever easing the fade uses; they only prove that it
    // is under way and not finished.
    EXPECT_GT(alpha, 0.2f);
    EXPECT_LT(alpha, 1.0f);
    LoadingTransitionEffect::Instance()->OpenState(0.5f);
    game.test.Step(3);
    EXPECT_LT(game.CoverImage().GetColor().a, alpha) << "the newer fade starts from where the image is";
    // Sixty frames are one second, twice the length of either fade, so a restart that was still
    // alive would have changed the scene by now.
    game.test.Step(60);
    EXPECT_EQ(game.ActiveScene(), FirstLocationScene) << "the cancelled restart loaded nothing";
    EXPECT_TRUE(game.Uncovered());
}

// The restart's load starts one frame after the cover has closed: the frames a
// plain close takes, then one more.
TEST(LoadingScene, ARestartLoadsOneFrameAfterTheCoverHasClosed) {
    Launch game(0);
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.test.StepUntil([&] { return game.Uncovered(); }, 180));
    bool closed = false;
    CloseThenMark(LoadingTransitionEffect::Instance(), 0.5f, &closed);
    int closeFrames = 0;
    // The limit stops the loop if the close never finishes, and the assertion after it tells that
    // apart from a real count.
    while (!closed && closeFrames < 120) {
        game.test.Step();
        ++closeFrames;
    }
    ASSERT_TRUE(closed);
    // A fade starts from the image's present alpha, so the cover is cleared first. Otherwise the
    // restart's fade would start opaque and the two counts would not compare like with like.
    LoadingTransitionEffect::Instance()->OpenState(0.0f);
    ASSERT_TRUE(game.test.StepUntil([&] { return game.Uncovered(); }, 10));

    SceneTransition::LoadSingleWithFade(ReloadingScene, 0.5f);
    int loadFrames = 0;
    // Both conditions are needed: a load may be seen while pending, or may already have finished
    // within the step. If the plain close took 31 steps, this loop has to count 32.
    while (!game.test.Host().Scenes().HasPendingLoad() && game.ActiveScene() != ReloadingScene && loadFrames < 120) {
        game.test.Step();
        ++loadFrames;
    }
    EXPECT_EQ(loadFrames, closeFrames + 1);
}

TEST(LoadingScene, ARestartComesBackThroughTheCoverToTheSavedLocationWithOneCover) {
    Launch game(0, 3);
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.test.StepUntil([&] { return game.Uncovered(); }, 180));
    // This is the live profile object in the project container, so the changes below are what the
    // restart reads.
    auto& saved = *game.test.Host().Project().Container().Resolve<SavedData>();
    saved.Location = 1;  // as a won last level of the first location leaves it
    saved.Level = 0;
    game.test.GetRuntime().FindObjectOfType<ResultsWindow>(true)->Restart();
    // Ten frames are a sixth of a second, enough for the cover to be active while the old scene is
    // still there.
    game.test.Step(10);
    EXPECT_TRUE(LoadingTransitionEffect::Instance()->Owner().ActiveSelf());
    ASSERT_TRUE(game.test.StepUntil([&] { return game.ActiveScene() == ReloadingScene; }, 60));
    EXPECT_FLOAT_EQ(game.CoverImage().GetColor().a, 1.0f) << "opaque across the load";
    ASSERT_TRUE(game.test.StepUntil([&] { return game.ActiveScene() == FirstLocationScene + 1; }, 120));
    ASSERT_TRUE(game.test.StepUntil([&] { return game.Uncovered(); }, 60));
    EXPECT_EQ(game.Covers().size(), 1u) << "the reloading scene's own cover removed itself";
    const auto skips = game.test.Log().Texts(Engine::LogLevel::Info);
    // Zero over the whole log means that neither the launch nor the restart had its load turned
    // away as a repeat.
    EXPECT_EQ(std::count(skips.begin(), skips.end(), "[LoadingSceneController] Skip: load already started."), 0);
}

}  // namespace
}  // namespace GameTests
