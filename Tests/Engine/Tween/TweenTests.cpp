/*
 * Plays tweens in fixed time steps and checks the written value, the active flag and the
 * completion calls. The fixture cases create a tween with MoveX, advance it with Step or Steps and
 * read the result back through X. A tween takes its start value when it begins to play, so a
 * position set between creation and the first step counts. The last case uses no fixture, because
 * it decides itself which TweenManager exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/Tween.h"
#include "Engine/Tween/ValueTweens.h"
#include "Tests/Engine/Tween/TweenTestKit.h"

namespace Engine {
namespace {

using TweenTest = TweenTestKit::TweenFixture;

float X(const Transform& t) { return t.LocalPosition().x; }

// Linear easing keeps the expected values simple: start + (to - start) * elapsed / duration. Going
// from 2 to 10 in 1 second, a 0.25 second frame gives 2 + 8 * 0.25 = 4.
TweenHandle MoveX(Transform& t, float to, float duration) {
    auto tween = TweenLocalMove(t, Vec3(to, 0, 0), duration);
    tween->SetEase(Ease::Linear);
    return tween;
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenItIsCreated) {
    Transform& t = NewTransform();
    auto tween = MoveX(t, 10.0f, 1.0f);
    tween->SetDelay(0.5f);
    t.SetLocalPosition(Vec3(2, 0, 0));

    Step();  // 0.25 of the delay: nothing is written
    EXPECT_FLOAT_EQ(X(t), 2.0f);
    t.SetLocalPosition(Vec3(4, 0, 0));

    Step();  // the delay ends: the tween starts from where the value is now
    EXPECT_FLOAT_EQ(X(t), 4.0f);
    // One frame into the move from 4 to 10: 4 + 6 * 0.25 = 5.5. A start value read at creation, 0,
    // would give 2.5.
    Step();
    EXPECT_FLOAT_EQ(X(t), 5.5f);
    Steps(3);
    EXPECT_FLOAT_EQ(X(t), 10.0f);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, WithoutDelayTheFirstFrameStartsFromTheCurrentValue) {
    Transform& t = NewTransform();
    auto tween = MoveX(t, 10.0f, 1.0f);
    t.SetLocalPosition(Vec3(2, 0, 0));
    Step();
    EXPECT_FLOAT_EQ(X(t), 4.0f);
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    struct Case {
        bool RealTime;
        float TimeScale;
        float Expected;  // after two frames of 0.25 real seconds, 1 second linear tween to 1
    };
    const Case cases[] = {
        {false, 1.0f, 0.5f}, {false, 0.5f, 0.25f}, {false, 0.0f, 0.0f},
        {true, 1.0f, 0.5f},  {true, 0.5f, 0.5f},   {true, 0.0f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "real time " << c.RealTime << ", time scale " << c.TimeScale);
        Transform& t = NewTransform();
        MoveX(t, 1.0f, 1.0f)->SetRealTime(c.RealTime);
        Time::State().TimeScale = c.TimeScale;
        Steps(2);
        // The time scale is shared state, so it goes back to 1 before the next case. At 0.5, two
        // frames give 2 * 0.25 * 0.5 = 0.25 seconds of game time.
        Time::State().TimeScale = 1.0f;
        EXPECT_NEAR(X(t), c.Expected, 1e-6f);
    }
}

TEST_F(TweenTest, LoopsRestartFromTheStartValue) {
    struct Case {
        int Loops;
        int Frames;  // of 0.4 seconds, 1 second plays
        std::vector<float> Expected;
        bool ActiveAfter;
        int Completions;
    };
    // Time past the end of a loop carries over: the third frame reaches 1.2 seconds, which is 0.2
    // into the second loop. At 2.0 seconds a two-loop tween rests on its end value, while the
    // endless one (-1) is back at 0.
    const Case cases[] = {
        {1, 3, {0.4f, 0.8f, 1.0f}, false, 1},
        {2, 5, {0.4f, 0.8f, 0.2f, 0.6f, 1.0f}, false, 1},
        {-1, 8, {0.4f, 0.8f, 0.2f, 0.6f, 0.0f, 0.4f, 0.8f, 0.2f}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.Loops);
        Transform& t = NewTransform();
        int completions = 0;
        auto tween = MoveX(t, 1.0f, 1.0f);
        tween->SetLoops(c.Loops).OnComplete([&] { ++completions; });
        for (float expected : c.Expected) {
            Step(0.4f);
            EXPECT_NEAR(X(t), expected, 1e-4f);
        }
        EXPECT_EQ(tween->IsActive(), c.ActiveAfter);
        EXPECT_EQ(completions, c.Completions);
        // The endless tween is still active here and its callback refers to this iteration's
        // counter, so it has to end before the counter goes out of scope.
        tween->Kill();
    }
}

TEST_F(TweenTest, KillCompletesOnlyWhenAsked) {
    struct Case {
        const char* Name;
        bool Complete;
        float Delay;
        float Expected;
        int Completions;
    };
    // One frame without a delay reaches 10 * 0.25 = 2.5, and a plain kill leaves the value there.
    // Completing jumps to the end value even if the delay is still running.
    const Case cases[] = {
        {"kill", false, 0.0f, 2.5f, 0},
        {"kill and complete", true, 0.0f, 10.0f, 1},
        {"kill during the delay", false, 1.0f, 0.0f, 0},
        {"complete during the delay", true, 1.0f, 10.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Transform& t = NewTransform();
        int completions = 0;
        auto tween = MoveX(t, 10.0f, 1.0f);
        tween->SetDelay(c.Delay).OnComplete([&] { ++completions; });
        Step();
        tween->Kill(c.Complete);
        tween->Kill(c.Complete);  // once dead, a second kill does nothing
        EXPECT_FALSE(tween->IsActive());
        EXPECT_FLOAT_EQ(X(t), c.Expected);
        EXPECT_EQ(completions, c.Completions);

        t.SetLocalPosition(Vec3(-1, 0, 0));
        // Eight frames are 2 seconds, as long as the longest delay plus the duration, so a tween
        // still running would have overwritten the -1.
        Steps(8);
        EXPECT_FLOAT_EQ(X(t), -1.0f);
        EXPECT_EQ(completions, c.Completions);
    }
}

TEST_F(TweenTest, EndedTweensLetGoOfTheirCallbacks) {
    // A callback may hold the tween's own handle; once the tween ends that must not keep it in memory.
    Transform& t = NewTransform();
    auto token = std::make_shared<int>(0);
    auto completes = MoveX(t, 1.0f, 0.5f);
    completes->OnComplete([token, completes] { ++*token; });
    auto killed = MoveX(t, 1.0f, 0.5f);
    killed->OnComplete([token, killed] { ++*token; });
    // The local token and one captured copy in each callback.
    EXPECT_EQ(token.use_count(), 3);

    killed->Kill();
    Steps(2);
    EXPECT_EQ(*token, 1);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(TweenTest, CallbackMayKillOrCreateTweens) {
    Transform& t = NewTransform();
    TweenHandle next;
    auto first = MoveX(t, 1.0f, 0.25f);
    first->OnComplete([&] {
        first->Kill(true);  // already complete: no second call, no harm
        next = MoveX(t, 3.0f, 0.5f);
    });
    Step();
    ASSERT_TRUE(next);
    // Created during the manager's pass: it first moves in the next frame.
    EXPECT_FLOAT_EQ(X(t), 1.0f);
    // The second tween starts from the 1 the first left behind: 1 + 2 * 0.25 / 0.5 = 2.
    Step();
    EXPECT_FLOAT_EQ(X(t), 2.0f);
}

TEST(TweenManagerCurrentTest, NewestManagerIsCurrentAndTweensNeedOne) {
    LogCapture log;
    float value = 0.0f;
    auto make = [&] {
        return TweenFloat(
            &value, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    };
    {
        TweenManager outer;
        {
            TweenManager inner;
            EXPECT_EQ(TweenManager::Current(), &inner);
        }
        EXPECT_EQ(TweenManager::Current(), &outer);
        auto kept = make();
        EXPECT_TRUE(kept->IsActive());
        outer.Advance(0.5f, 0.5f);
        EXPECT_FLOAT_EQ(value, 0.75f);  // OutQuad by default
    }
    EXPECT_EQ(TweenManager::Current(), nullptr);

    // Without a manager the caller still gets a handle it can dereference. The exact log check
    // also shows that creating the earlier tween reported no error.
    auto dropped = make();
    EXPECT_FALSE(dropped->IsActive());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Tween created without a running TweenManager; it will not play."});
}

}  // namespace
}  // namespace Engine
