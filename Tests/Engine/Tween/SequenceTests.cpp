/*
 * Plays sequences of moves, scales, intervals and callbacks on the fixture's runtime and compares
 * values and log lines after chosen frames. A frame is 0.25 s unless a test says otherwise, so
 * durations are multiples of that and the expected numbers can be counted off by hand. The tests
 * cover ordering, shared start times, loops, nesting, killing and the items a sequence turns away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Tween/Sequence.h"
#include "Engine/Tween/TransformTweens.h"
#include "Tests/Engine/Tween/TweenTestKit.h"

namespace Engine {
namespace {

using SequenceTest = TweenTestKit::TweenFixture;
using Lines = std::vector<std::string>;

// Linear easing makes each 0.25 s frame an even share of the way. No start value is given: the
// tween reads it when it starts, which is why a move later in a sequence continues from wherever
// the object is by then.
TweenHandle MoveX(Transform& t, float to, float duration) {
    auto tween = TweenLocalMove(t, Vec3(to, 0, 0), duration);
    tween->SetEase(Ease::Linear);
    return tween;
}

float X(const Transform& t) { return t.LocalPosition().x; }

TEST_F(SequenceTest, RunsItsItemsInOrderAfterItsDelay) {
    Transform& t = NewTransform();
    Lines log;
    // Declared outside the loop because the callbacks capture it by reference and report the frame
    // they run in.
    int frame = 0;
    auto sequence = Sequence::Create();
    sequence->Append(MoveX(t, 1.0f, 1.0f))
        .AppendInterval(0.5f)
        .AppendCallback([&] {
            log.push_back("callback in frame " + std::to_string(frame) + " at x " + std::to_string(X(t)));
            t.SetLocalPosition(Vec3(5, 0, 0));  // the next tween starts from here
        })
        .Append(MoveX(t, 3.0f, 0.5f))
        .SetDelay(0.5f)
        .OnComplete([&] { log.push_back("complete in frame " + std::to_string(frame)); });
    // 1.0 of moving, 0.5 of interval and 0.5 of moving; the callback takes no time. Only
    // FullDuration counts the 0.5 delay.
    EXPECT_FLOAT_EQ(sequence->Duration(), 2.0f);
    EXPECT_FLOAT_EQ(sequence->FullDuration(), 2.5f);

    // Frame 1 is the delay: the first tween belongs to the sequence and waits with it.
    const std::vector<float> expected = {0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 5.0f, 4.0f, 3.0f, 3.0f};
    std::vector<float> seen;
    for (frame = 1; frame <= static_cast<int>(expected.size()); ++frame) {
        Step();
        // In frame 8 the sequence is at 2.0 - 0.5 = 1.5 s, so the callback sets x to 5 and the
        // second move starts there in the same frame. It then covers 5 to 3 in two frames: 4, 3.
        seen.push_back(X(t));
    }
    // Exact comparison works because these values are multiples of 0.25, which a float holds
    // without rounding.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(log, (Lines{"callback in frame 8 at x 1.000000", "complete in frame 10"}));
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(SequenceTest, JoinAndInsertShareTheTimeline) {
    Transform& t = NewTransform();
    Lines log;
    // Join gives this scale the same start as the move appended before it, so it ends at 0.5 s
    // while the move runs on to 1.0 s.
    auto scale = TweenScale(t, 2.0f, 0.5f);
    scale->SetEase(Ease::Linear);
    auto sequence = Sequence::Create();
    sequence->Append(MoveX(t, 1.0f, 1.0f))
        .Join(scale)
        .InsertCallback(0.25f, [&] { log.push_back("inserted at " + std::to_string(X(t))); })
        .Insert(1.5f, MoveX(t, 0.0f, 0.5f));
    // The end of the last item counts, gaps included: the inserted move runs from 1.5 to 2.0 s.
    EXPECT_FLOAT_EQ(sequence->Duration(), 2.0f);

    Steps(2);
    EXPECT_FLOAT_EQ(X(t), 0.5f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2.0f);
    // The callback sees 0.25 and not 0, so the move had already written its value for that frame.
    EXPECT_EQ(log, (Lines{"inserted at 0.250000"}));
    Steps(4);  // the inserted move at 1.5 starts from where the first one ended
    EXPECT_FLOAT_EQ(X(t), 1.0f);
    Step();
    EXPECT_FLOAT_EQ(X(t), 0.5f);
    Step();
    EXPECT_FLOAT_EQ(X(t), 0.0f);
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(SequenceTest, LoopingSequencePutsStartValuesBackAndRunsEveryItemAgain) {
    Transform& t = NewTransform();
    int callbacks = 0;
    int completions = 0;
    auto grow = TweenScale(t, 2.0f, 0.5f);
    grow->SetEase(Ease::Linear);
    auto sequence = Sequence::Create();
    sequence->Append(MoveX(t, 1.0f, 0.5f))
        .AppendCallback([&] { ++callbacks; })
        .Append(grow)
        .SetLoops(2)
        .OnComplete([&] { ++completions; });

    // One play lasts 0.5 + 0.5 = 1 s, which is four frames, and two plays last eight.
    Steps(4);  // the first play ends and the second begins: both values are back at their start
    EXPECT_FLOAT_EQ(X(t), 0.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    EXPECT_EQ(callbacks, 1);
    Step();
    EXPECT_FLOAT_EQ(X(t), 0.5f);
    // The scale waits at 1 for the second move to end, as in the first play.
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    Steps(3);
    EXPECT_FLOAT_EQ(X(t), 1.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2.0f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(SequenceTest, NestedEndlessSequencePlaysForeverAndHoldsBackTheRest) {
    Transform& t = NewTransform();
    Lines log;
    int pulses = 0;
    // With SetLoops(-1) the inner sequence has no end, so the outer length becomes infinite and
    // the callback behind it is not reached by stepping.
    auto pulse = Sequence::Create();
    pulse->Append(TweenScale(t, 2.0f, 0.5f)).AppendCallback([&] { ++pulses; }).SetLoops(-1);
    auto outer = Sequence::Create();
    outer->Append(MoveX(t, 1.0f, 0.5f))
        .Append(pulse)
        .AppendCallback([&] { log.push_back("after the endless one"); })
        .OnComplete([&] { log.push_back("complete"); });
    EXPECT_TRUE(std::isinf(outer->Duration()));

    Steps(20);  // 5 seconds: 0.5 of moving, then 9 pulses
    EXPECT_FLOAT_EQ(X(t), 1.0f);
    EXPECT_EQ(pulses, 9);
    EXPECT_TRUE(outer->IsActive());
    EXPECT_TRUE(pulse->IsActive());
    EXPECT_TRUE(log.empty());

    // Completing runs what is left, in order.
    outer->Kill(true);
    // Completing does not wait for a last loop: the endless pulse settles on its end value, and
    // the items behind it then run.
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2.0f);
    EXPECT_EQ(log, (Lines{"after the endless one", "complete"}));
    EXPECT_FALSE(pulse->IsActive());
}

TEST_F(SequenceTest, KillingASequenceStopsItsChildren) {
    Transform& t = NewTransform();
    bool childCompleted = false;
    auto child = MoveX(t, 1.0f, 1.0f);
    child->OnComplete([&] { childCompleted = true; });
    auto sequence = Sequence::Create();
    sequence->Append(child);
    // Lets the child start and reach 0.25, the value it must still have after the kill.
    Step();
    // Kill without an argument does not complete: x stays where it was and the child's OnComplete
    // is not called.
    sequence->Kill();
    EXPECT_FALSE(child->IsActive());
    Steps(4);
    EXPECT_FLOAT_EQ(X(t), 0.25f);
    EXPECT_FALSE(childCompleted);
}

TEST_F(SequenceTest, RefusesWhatCannotJoinIt) {
    Transform& t = NewTransform();
    auto started = MoveX(t, 1.0f, 1.0f);
    auto taken = MoveX(t, 1.0f, 1.0f);
    auto owner = Sequence::Create();
    owner->Append(taken);
    auto dead = MoveX(t, 1.0f, 1.0f);
    dead->Kill();
    auto running = Sequence::Create();
    running->AppendInterval(5.0f);
    // This frame starts the free tween and both sequences. The one created below has not been
    // stepped, so its refusals come from the items and not from its own state.
    Step();

    LogCapture log;
    auto sequence = Sequence::Create();
    // A refused item is logged and skipped, and the chain goes on, so one statement gives five
    // errors in call order.
    sequence->Append(started).Join(taken).Insert(0.0f, dead).Append(nullptr).Append(sequence);
    owner->Append(sequence);
    running->AppendCallback([] {});
    EXPECT_EQ(log.Texts(LogLevel::Error), (Lines{
                                              "Sequence.Append: the tween has already started.",
                                              "Sequence.Join: the tween is already in a sequence.",
                                              "Sequence.Insert: the tween is dead.",
                                              "Sequence.Append: the tween is empty.",
                                              "Sequence.Append: a sequence cannot contain itself.",
                                              "Sequence.Append: the sequence has already started.",
                                              "Sequence.AppendCallback: the sequence has already started.",
                                          }));
    // Nothing was added, not even the time of a refused tween.
    EXPECT_FLOAT_EQ(sequence->Duration(), 0.0f);
    // Being refused leaves a running tween alone: it goes on playing by itself.
    EXPECT_TRUE(started->IsActive());
    EXPECT_FALSE(started->IsInSequence());
}

}  // namespace
}  // namespace Engine
