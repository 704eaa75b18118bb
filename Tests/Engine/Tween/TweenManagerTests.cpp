/*
 * Checks how the tween manager orders tweens that write the same value, finds tweens by their
 * target and ends those whose target is destroyed. Tweens are made by the free functions and
 * stepped by the fixture's runtime in frames of 0.25 s. Counters and log lines in the callbacks
 * show which tweens read, wrote or completed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Tween/Sequence.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/ValueTweens.h"
#include "Tests/Engine/Tween/TweenTestKit.h"

namespace Engine {
namespace {

using TweenManagerTest = TweenTestKit::TweenFixture;

// Linear, so the expected positions are plain fractions of the distance.
TweenHandle MoveX(Transform& t, float to, float duration) {
    auto tween = TweenLocalMove(t, Vec3(to, 0, 0), duration);
    tween->SetEase(Ease::Linear);
    return tween;
}

TEST_F(TweenManagerTest, NewestTweenOnOneValueWritesLast) {
    Transform& t = NewTransform();
    auto older = MoveX(t, 10.0f, 1.0f);
    auto newer = MoveX(t, -10.0f, 0.5f);
    // The older tween writes 2.5 first. The newer one starts there and is half done after 0.25 of
    // its 0.5 s: (2.5 - 10) / 2 = -3.75.
    Step();
    // The newer one started from the older one's first write (2.5) and wrote over it.
    EXPECT_FLOAT_EQ(t.LocalPosition().x, -3.75f);
    Step();
    EXPECT_FLOAT_EQ(t.LocalPosition().x, -10.0f);
    EXPECT_FALSE(newer->IsActive());
    // With the newer one done, the older one writes again, from its own start value.
    Step();
    // Three quarters of the way from 0 to 10: the older tween kept its time and its own start
    // while it was being overwritten.
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 7.5f);
}

TEST_F(TweenManagerTest, NewestWritesLastEvenWhenTheOlderOneStartsLater) {
    Transform& t = NewTransform();
    auto older = MoveX(t, 10.0f, 1.0f);
    older->SetDelay(0.25f);
    auto newer = MoveX(t, -10.0f, 1.0f);
    // The delay makes the older tween start in the second frame. Still the newer one has the last
    // word, at half of the way from 0 to -10, so creation decides the order and not the start.
    Steps(2);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, -5.0f);
}

TEST_F(TweenManagerTest, KillTweensOfReachesEveryTweenOfTheTargetOnly) {
    struct Case {
        const char* Name;
        // Passed on to KillTweensOf: true moves the tweens to their end values and calls their
        // OnComplete.
        bool Complete;
        Vec3 ExpectedPosition;
        int Completions;
    };
    const Case cases[] = {
        {"kill", false, Vec3(2.5f, 0, 0), 0},
        {"kill and complete", true, Vec3(10, 0, 0), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Transform& a = NewTransform("A");
        Transform& b = NewTransform("B");
        int completions = 0;
        auto move = MoveX(a, 10.0f, 1.0f);
        move->OnComplete([&] { ++completions; });
        auto scale = TweenScale(a, 3.0f, 1.0f);
        scale->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        auto other = MoveX(b, 10.0f, 1.0f);
        // These two share a sequence but have different targets, so the kill has to take one child
        // and leave its sibling.
        auto inSequenceA = TweenLocalRotate(a, Vec3(0, 90, 0), 1.0f);
        auto inSequenceB = TweenScale(b, 2.0f, 2.0f);
        auto sequence = Sequence::Create();
        sequence->Join(inSequenceA).Join(inSequenceB);
        Step();

        // Three are the move, the scale and the rotation inside the sequence. Only the first two
        // carry an OnComplete, hence at most two completions.
        EXPECT_EQ(Tweens.KillTweensOf(&a, c.Complete), 3);
        EXPECT_FALSE(move->IsActive());
        EXPECT_FALSE(scale->IsActive());
        EXPECT_FALSE(inSequenceA->IsActive());
        EXPECT_EQ(a.LocalPosition(), c.ExpectedPosition);
        EXPECT_EQ(completions, c.Completions);
        // The other target's tweens and the sequence go on.
        EXPECT_TRUE(other->IsActive());
        EXPECT_TRUE(sequence->IsActive());
        Step();
        EXPECT_FLOAT_EQ(b.LocalPosition().x, 5.0f);
        // This scale keeps the default ease, so the test asks only that it grows.
        EXPECT_GT(b.LocalScale().x, 1.0f);
        EXPECT_EQ(a.LocalPosition(), c.ExpectedPosition);
        // Killed tweens are no longer found, so a second call counts nothing.
        EXPECT_EQ(Tweens.KillTweensOf(&a), 0);
        // The other move and the sequence are still running; without this they would go on into
        // the next case.
        Tweens.KillAll();
    }
}

// A target is matched by its address and need not be a scene object. No frame is stepped here, so
// tweens that have not started are found too.
TEST_F(TweenManagerTest, KillTweensOfMatchesPlainKeysAndSequenceTargets) {
    struct Gauge {
        float Value = 0.0f;
    } gauge, otherGauge;
    auto fill = TweenFloat(
        &gauge, [&] { return gauge.Value; }, [&](float v) { gauge.Value = v; }, 1.0f, 1.0f);
    auto fillOther = TweenFloat(
        &otherGauge, [&] { return otherGauge.Value; }, [&](float v) { otherGauge.Value = v; }, 1.0f, 1.0f);
    // Only the address serves as the key; the number stored there plays no part.
    int token = 0;
    auto sequence = Sequence::Create();
    sequence->AppendInterval(1.0f).SetTarget(&token);

    EXPECT_EQ(KillTweensOf(&gauge), 1);
    EXPECT_EQ(KillTweensOf(&token), 1);
    EXPECT_FALSE(fill->IsActive());
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_TRUE(fillOther->IsActive());
}

TEST_F(TweenManagerTest, DestroyedTargetEndsItsTweensQuietly) {
    struct Case {
        const char* Name;
        bool Immediate;
        int WritesAfterDestroy;  // a deferred destroy leaves the object valid to the end of the frame
    };
    const Case cases[] = {{"destroy now", true, 0}, {"destroy at the end of the frame", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SceneObject* object = Live->CreateObject("Target");
        int reads = 0;
        int writes = 0;
        int completions = 0;
        float value = 0.0f;
        // The comma expressions count the call and then return or store the value. One tween takes
        // the target as a Ref and the other as a plain pointer, so both ways are covered.
        auto running = TweenFloat(
            Ref<SceneObject>(object), [&] { return ++reads, value; }, [&](float v) { ++writes, value = v; }, 1.0f,
            1.0f);
        running->OnComplete([&] { ++completions; });
        auto delayed = TweenFloat(
            object, [&] { return ++reads, value; }, [&](float v) { ++writes, value = v; }, 1.0f, 1.0f);
        // The long delay keeps this tween waiting throughout, to show that one which has not
        // started ends with its target as well.
        delayed->SetDelay(5.0f).OnComplete([&] { ++completions; });
        Step();
        // The single read is the running tween fetching its start value; the delayed one has read
        // nothing yet.
        ASSERT_EQ(reads, 1);
        ASSERT_EQ(writes, 1);

        if (c.Immediate)
            Runtime.DestroyImmediate(object);
        else
            Runtime.Destroy(object);
        // After a deferred destroy the first of these frames still writes once, and the second
        // finds the target gone.
        Steps(2);
        EXPECT_EQ(writes, 1 + c.WritesAfterDestroy);
        EXPECT_EQ(reads, 1);
        EXPECT_FALSE(running->IsActive());
        EXPECT_FALSE(delayed->IsActive());
        // Completing a tween that has already ended does nothing, so the counter stays at zero.
        running->Kill(true);
        delayed->Kill(true);
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(TweenManagerTest, DestroyedTargetInsideASequenceDropsOnlyThatChild) {
    Transform& doomed = NewTransform("Doomed");
    Transform& kept = NewTransform("Kept");
    std::vector<std::string> log;
    auto sequence = Sequence::Create();
    sequence->Append(MoveX(doomed, 1.0f, 0.5f))
        .Join(MoveX(kept, 1.0f, 0.5f))
        .AppendCallback([&] { log.push_back("after"); })
        .OnComplete([&] { log.push_back("complete"); });
    // Brings both moves halfway, so the destroy hits a child that is already playing.
    Step();
    // The doomed reference must not be used from here on, as its object is gone.
    Runtime.DestroyImmediate(&doomed.Owner());
    // One frame ends the remaining move at 0.5 s. The callback and the completion still follow, so
    // a lost child does not hold the sequence up.
    Steps(2);
    EXPECT_FLOAT_EQ(kept.LocalPosition().x, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"after", "complete"}));
}

}  // namespace
}  // namespace Engine
