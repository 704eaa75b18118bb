/*
 * Checks the waits a task can co_await: the next frame, a delay in game or real time, and a
 * condition, each with or without a cancellation token. A task starts its wait inside the call,
 * and the tests then advance a scheduler with chosen times and compare what was logged. The order
 * in which waits began decides the order in which they resume. The last test relies on this to let
 * one task cancel another that is due in the same Advance.
 */
#include "Engine/Tasks/TaskWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/Tasks/CancellationTokenSource.h"
#include "Engine/Tasks/Task.h"
#include "Tests/Engine/Tasks/TaskTestKit.h"

namespace Engine {
namespace {

using TaskTestKit::Guard;
using TaskTestKit::Steps;
using TaskFixture = TaskTestKit::TaskFixture;

// Each pass records first and waits afterwards, so a wait follows the last record too. Three
// passes need three Advances to finish, though the third record appears after the second.
Task RecordEachFrame(Steps& log, std::string name, int passes) {
    for (int i = 1; i <= passes; ++i) {
        log.push_back(name + std::to_string(i));
        co_await NextFrame();
    }
}

TEST_F(TaskFixture, NextFrameResumesOncePerAdvanceInTheOrderTheWaitsBegan) {
    RecordEachFrame(Log, "a", 3);
    RecordEachFrame(Log, "b", 3);
    EXPECT_EQ(Log, (Steps{"a1", "b1"}));

    Step();
    EXPECT_EQ(Log, (Steps{"a1", "b1", "a2", "b2"}));
    Step(0.0f, 0.0f);  // a frame in which no time passes still resumes frame waits
    EXPECT_EQ(Log, (Steps{"a1", "b1", "a2", "b2", "a3", "b3"}));
    // Both tasks have made their last record but are still in the wait that follows it, so one
    // more Step is needed to end them.
    EXPECT_EQ(Scheduler.PendingCount(), 2u);
    Step();
    EXPECT_EQ(Scheduler.PendingCount(), 0u);
}

TEST_F(TaskFixture, ANextFrameWaitBegunInAFrameBeforeItsAdvanceEndsInTheNextFrame) {
    // The frame number is passed to Advance below, so that the scheduler can tell a wait begun
    // earlier in this same frame from one begun in a frame before.
    const long long frame = Time::FrameCount();
    RecordEachFrame(Log, "a", 3);  // as from input or update, earlier in the same frame
    Scheduler.Advance(1.0f, 1.0f, frame);
    EXPECT_EQ(Log, (Steps{"a1"})) << "the frame it began in is not the next frame";
    Scheduler.Advance(2.0f, 2.0f, frame + 1);
    EXPECT_EQ(Log, (Steps{"a1", "a2"}));
    Scheduler.Advance(3.0f, 3.0f, frame + 2);
    EXPECT_EQ(Log, (Steps{"a1", "a2", "a3"})) << "a wait begun during an Advance is due at the next one";
}

struct Frame {
    float GameDelta;
    float RealDelta;
};

// The pointers refer to locals of the caller and are used only once the delay has ended. A task
// that is never resumed doesn't touch them.
Task ResumeAfterDelay(int milliseconds, TimeKind kind, int* resumedAt, const int* frame) {
    co_await Delay(milliseconds, kind);
    *resumedAt = *frame;
}

TEST(TaskWaitDelay, ResumesAtTheFirstAdvanceWhoseTimeReachesTheEnd) {
    struct Case {
        const char* Name;
        TimeKind Kind;
        int Milliseconds;
        std::vector<Frame> Before;  // frames advanced before the task starts
        std::vector<Frame> After;
        int ResumedAt;  // 1-based index into After; 0 for never
    };
    // Steps of 0.25 s are exact in a float, so 500 ms is reached exactly at the second frame, with
    // no rounding. A delay of 600 ms falls between frames at 0.5 and 0.75 s and so ends at the
    // third.
    const std::vector<Frame> onlyReal(4, Frame{0.0f, 0.25f});
    const std::vector<Frame> onlyGame(4, Frame{0.25f, 0.0f});
    const Case cases[] = {
        {"game delay, only real time passes", TimeKind::Game, 500, {}, onlyReal, 0},
        {"real delay, only game time passes", TimeKind::Real, 500, {}, onlyGame, 0},
        {"game delay, game time passes", TimeKind::Game, 500, {}, onlyGame, 2},
        {"real delay, real time passes", TimeKind::Real, 500, {}, onlyReal, 2},
        {"game delay between frames", TimeKind::Game, 600, {}, onlyGame, 3},
        {"real delay between frames", TimeKind::Real, 600, {}, onlyReal, 3},
        {"game time paused, then moving", TimeKind::Game, 500, {}, {{0, 0.25f}, {0, 0.25f}, {0.5f, 0.25f}}, 3},
        {"counts from the last Advance", TimeKind::Game, 500, {{2.0f, 2.0f}}, onlyGame, 2},
        {"real counts from the last Advance", TimeKind::Real, 250, {{0.0f, 1.0f}}, onlyReal, 1},
        {"zero waits for the next Advance", TimeKind::Game, 0, {}, {{0, 0}, {0, 0}}, 1},
        {"negative waits for the next Advance", TimeKind::Real, -100, {}, {{0, 0}, {0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh scheduler for each case starts both clocks at zero and leaves no pending task
        // behind from the case before.
        TaskScheduler scheduler;
        TaskScheduler::Scope current(scheduler);
        float gameTime = 0.0f;
        float realTime = 0.0f;
        auto advance = [&](Frame frame) {
            gameTime += frame.GameDelta;
            realTime += frame.RealDelta;
            scheduler.Advance(gameTime, realTime);
        };
        // Moves the clock before the delay starts. With a first frame of 2 s, a 500 ms delay ends
        // at 2.5 s, which is the second frame after the start, not the first.
        for (Frame frame : c.Before) advance(frame);

        int frame = 0;
        int resumedAt = 0;
        ResumeAfterDelay(c.Milliseconds, c.Kind, &resumedAt, &frame);
        EXPECT_EQ(resumedAt, 0) << "resumed inside the call";
        for (Frame after : c.After) {
            ++frame;
            advance(after);
        }
        EXPECT_EQ(resumedAt, c.ResumedAt);
        // A delay whose own clock stands still stays pending, however far the other clock moves.
        EXPECT_EQ(scheduler.PendingCount(), c.ResumedAt == 0 ? 1u : 0u);
    }
}

// Catching here shows that an exception from the condition arrives at the co_await, where the task
// can handle it.
Task RecordWhen(Steps& log, std::function<bool()> condition) {
    log.push_back("waits");
    try {
        co_await WaitUntil(std::move(condition));
        log.push_back("holds");
    } catch (const std::exception& e) {
        log.push_back(std::string("caught ") + e.what());
    }
}

TEST_F(TaskFixture, WaitUntilGoesOnAtOnceWhenTheConditionHolds) {
    RecordWhen(Log, [] { return true; });
    EXPECT_EQ(Log, (Steps{"waits", "holds"}));
    // The condition was asked inside the call and held, so the task never joined the scheduler.
    EXPECT_EQ(Scheduler.PendingCount(), 0u);
}

TEST_F(TaskFixture, WaitUntilAsksAtEachAdvanceUntilTheConditionHolds) {
    int asked = 0;
    bool ready = false;
    RecordWhen(Log, [&] {
        ++asked;
        return ready;
    });
    Step();
    Step();
    EXPECT_EQ(Log, (Steps{"waits"}));
    EXPECT_EQ(asked, 3);  // at the co_await, then once per Advance

    ready = true;
    Step();
    EXPECT_EQ(Log, (Steps{"waits", "holds"}));
    Step();
    // Three earlier asks plus the one that held; the last Step doesn't ask again.
    EXPECT_EQ(asked, 4);
}

TEST_F(TaskFixture, WaitUntilConditionFailureIsThrownInsideTheTask) {
    bool fail = false;
    RecordWhen(Log, [&] {
        if (fail) throw std::runtime_error("condition broke");
        return false;
    });
    // The condition was first asked at the co_await, so it must not fail until now for the
    // exception to come from an Advance.
    fail = true;
    Step();
    EXPECT_EQ(Log, (Steps{"waits", "caught condition broke"}));
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Scheduler.PendingCount(), 0u);
}

using WaitMaker = std::function<TaskWait(CancellationToken)>;

// The wait is made inside the task, from the token passed in, so one coroutine serves every kind
// of wait. The guard tells whether the locals were destroyed, and "after" whether the task went
// on.
Task WaitWithToken(Steps& log, WaitMaker makeWait, CancellationToken token) {
    Guard guard(log, "local");
    log.push_back("before");
    co_await makeWait(token);
    log.push_back("after");
}

struct CancelCase {
    const char* Name;
    WaitMaker MakeWait;
};

// The condition never holds, so only its token can end that wait; the others would end by
// themselves after enough Steps.
std::vector<CancelCase> CancelCases() {
    return {
        {"next frame", [](CancellationToken t) { return NextFrame(t); }},
        {"game delay", [](CancellationToken t) { return Delay(1000, TimeKind::Game, t); }},
        {"real delay", [](CancellationToken t) { return Delay(1000, TimeKind::Real, t); }},
        {"zero delay", [](CancellationToken t) { return Delay(0, TimeKind::Game, t); }},
        {"condition", [](CancellationToken t) { return WaitUntil([] { return false; }, t); }},
    };
}

TEST_F(TaskFixture, CancelWhileWaitingSkipsTheLaterSteps) {
    for (const CancelCase& c : CancelCases()) {
        SCOPED_TRACE(c.Name);
        Log.clear();
        CancellationTokenSource source;
        Task task = WaitWithToken(Log, c.MakeWait, source.Token());
        // Cancelling only marks the state; the task is ended by the next Advance. For the next
        // frame and the zero delay, that is also the Advance in which they fall due, so the
        // cancellation must win over a wait that has ended.
        source.Cancel();
        EXPECT_EQ(Log, (Steps{"before"}));

        // Eight Steps make 2 s, twice the longest delay of 1000 ms.
        for (int i = 0; i < 8; ++i) Step();  // past every wait's end
        EXPECT_EQ(Log, (Steps{"before", "local destroyed"}));
        EXPECT_TRUE(task.IsCancelled());
        EXPECT_EQ(Scheduler.PendingCount(), 0u);
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TaskFixture, AlreadyCancelledTokenEndsTheTaskAtTheAwait) {
    for (const CancelCase& c : CancelCases()) {
        SCOPED_TRACE(c.Name);
        Log.clear();
        CancellationTokenSource source;
        // Cancelled before the task starts, so the await itself ends the task and no Step is
        // needed.
        source.Cancel();
        Task task = WaitWithToken(Log, c.MakeWait, source.Token());

        EXPECT_EQ(Log, (Steps{"before", "local destroyed"}));
        EXPECT_TRUE(task.IsCancelled());
        EXPECT_EQ(Scheduler.PendingCount(), 0u);
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TaskFixture, AConditionThatHoldsDoesNotOutrunAnAlreadyCancelledToken) {
    CancellationTokenSource source;
    source.Cancel();
    // The condition would let the task go on at once, so the missing "after" shows that the token
    // is looked at first.
    WaitWithToken(Log, [](CancellationToken t) { return WaitUntil([] { return true; }, t); }, source.Token());
    EXPECT_EQ(Log, (Steps{"before", "local destroyed"}));
}

TEST_F(TaskFixture, DisposingOrResettingTheSourceDoesNotCancelTheWait) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        Log.clear();
        CancellationTokenSource source;
        WaitWithToken(Log, [](CancellationToken t) { return Delay(250, TimeKind::Real, t); }, source.Token());
        if (reset) {
            source.Reset();
        } else {
            source.Dispose();
        }
        // After Reset this cancels a new state, and after Dispose there is none to cancel. The
        // token handed out earlier stays uncancelled, so the 250 ms delay ends normally in one
        // Step.
        source.Cancel();
        Step();
        EXPECT_EQ(Log, (Steps{"before", "after", "local destroyed"}));
    }
}

// A cover that fades: each fade cancels the wait of the fade before it.
struct Cover {
    CancellationTokenSource Source;
};

Task Fade(Steps& log, Cover& cover, std::string name, int milliseconds) {
    // The old source must be cancelled before it is replaced, because a new source has no link to
    // the tokens of the old one. The token is then taken from the new source, so this fade isn't
    // cancelled by its own call.
    cover.Source.Cancel();
    cover.Source = CancellationTokenSource();
    CancellationToken token = cover.Source.Token();
    log.push_back(name + " starts");
    co_await Delay(milliseconds, TimeKind::Real, token);
    log.push_back(name + " done");
}

Task LoadWithFade(Steps& log, Cover& cover) {
    // If the fade is cancelled, this task ends here as well, quietly, and "load scene" is never
    // logged.
    co_await Fade(log, cover, "close", 250);
    co_await NextFrame();
    log.push_back("load scene");
}

Task FadeOnNextFrame(Steps& log, Cover& cover) {
    co_await NextFrame();
    co_await Fade(log, cover, "open", 250);
}

TEST_F(TaskFixture, ANewerWaitCancelsAnOlderOneThatWouldEndInTheSameAdvance) {
    Cover cover;
    // Started first so that its frame wait is ahead of the close fade's delay. In the first Step
    // the clock reaches 0.25 s, where both are due. Started the other way round, the close fade
    // would finish before it could be cancelled.
    FadeOnNextFrame(Log, cover);
    LoadWithFade(Log, cover);
    // The open fade resumes first and cancels the close fade, whose time has just come.
    for (int i = 0; i < 4; ++i) Step();

    EXPECT_EQ(Log, (Steps{"close starts", "open starts", "open done"}));
    EXPECT_EQ(Scheduler.PendingCount(), 0u);
}

}  // namespace
}  // namespace Engine
