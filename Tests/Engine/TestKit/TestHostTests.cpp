/*
 * Boots a TestHost on the content fixtures, steps it frame by frame and checks that input, tasks,
 * tweens and time all move on the host's clock. The second test builds two hosts one after the
 * other to show that a seed repeats the random numbers and that saved preferences last no longer
 * than their host.
 */
#include <gtest/gtest.h>

#include "Engine/Content/SceneManager.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Tasks/Task.h"
#include "Engine/Tasks/TaskWait.h"
#include "Engine/TestKit/TestHost.h"
#include "Engine/Tween/TransformTweens.h"

using namespace Engine;

namespace {

const char* FixtureAssets = ROOF_SOURCE_DIR "/Tests/Engine/Content/Data/Assets";

// Records press and release edges as they show up in a frame; if both fall in one frame, "down" is
// stored first.
class PointerProbe : public Behaviour {
    ENGINE_COMPONENT(PointerProbe)
public:
    std::vector<std::string> Seen;

protected:
    void OnUpdate() override {
        const auto& p = Input::Instance().Pointer();
        if (p.PressedThisFrame) Seen.push_back("down");
        if (p.ReleasedThisFrame) Seen.push_back("up");
    }
};

// The flag is held by reference across the wait, so it must outlive the task.
Task WaitThenMark(bool& done) {
    co_await Delay(100, TimeKind::Game);
    done = true;
}

TEST(TestHost, StepsTheWholeFrameWithFixedTimeAndScriptedPointer) {
    TestHostOptions options;
    options.AssetsDir = FixtureAssets;
    options.ProjectContextTemplate = "";
    TestHost test(options);
    ASSERT_TRUE(test.Boot(1));
    test.Step();
    EXPECT_EQ(test.Host().Scenes().ActiveSceneBuildIndex(), 1);

    auto* probe = test.GetRuntime().ActiveScene()->CreateObject("Probe")->AddComponent<PointerProbe>();
    bool delayed = false;
    WaitThenMark(delayed);
    auto& moved = test.GetRuntime().ActiveScene()->CreateObject("Moved")->GetTransform();
    TweenMove(moved, Vec3(6, 0, 0), 0.5f);

    test.Drag({10, 10}, {50, 10}, 3);
    EXPECT_EQ(probe->Seen, (std::vector<std::string>{"down", "up"}));
    // Sixty frames at 1/60 s cover both the 100 ms delay and the 0.5 s move.
    test.Step(60);
    EXPECT_TRUE(delayed) << "tasks resume on the host's clock";
    EXPECT_NEAR(moved.Position().x, 6.0f, 1e-4f) << "tweens advance on the host's clock";
    // The two Step calls account for 61 of the 66 frames; Boot and Drag supply the other five.
    EXPECT_NEAR(Time::TimeSinceStart(), 66.0f / 60.0f, 1e-4f);
}

TEST(TestHost, KeepsPreferencesInItsOwnFolderAndSeedsTheGenerator) {
    TestHostOptions options;
    options.AssetsDir = FixtureAssets;
    options.ProjectContextTemplate = "";
    options.Seed = 77;
    std::filesystem::path folder;
    int first = 0;
    {
        TestHost test(options);
        // Has to be the first draw after construction, as it is for the second host, or the two
        // numbers would not be comparable.
        first = Random::Range(0, 1 << 30);
        test.Host().Preferences().SetString("k", "v");
        folder = test.DataDir();
        EXPECT_TRUE(std::filesystem::exists(folder / PreferenceStore::FileName));
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the temporary folder goes with the host";
    TestHost again(options);
    EXPECT_EQ(Random::Range(0, 1 << 30), first);
    EXPECT_FALSE(again.Host().Preferences().HasKey("k"));
}

}  // namespace
