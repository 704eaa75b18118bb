/*
 * Checks the life of a task: its first pass, awaiting, results, cancellation and failure. A call
 * runs the coroutine up to its first unfinished wait, and the fixture's Step then advances the
 * scheduler that resumes it. When a child ends, its awaiter goes on in the same Advance, with the
 * child's value, its cancellation or its exception. A failure that no task receives goes to the
 * scheduler's error handler, which the fixture collects in Errors.
 */
#include "Engine/Tasks/Task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Engine/Tasks/CancellationTokenSource.h"
#include "Engine/Tasks/TaskWait.h"
#include "Tests/Engine/Tasks/TaskTestKit.h"

namespace Engine {
namespace {

using TaskTestKit::Guard;
using TaskTestKit::Steps;
using TaskFixture = TaskTestKit::TaskFixture;

// With zero frames the loop never suspends, so the task is complete when the call returns.
Task WaitFrames(Steps& log, std::string name, int frames) {
    log.push_back(name + " begins");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    log.push_back(name + " ends");
}

Task AwaitChild(Steps& log, int childFrames) {
    log.push_back("parent begins");
    co_await WaitFrames(log, "child", childFrames);
    log.push_back("parent resumes");
}

TEST_F(TaskFixture, FirstPassRunsBeforeTheCallReturns) {
    Task task = WaitFrames(Log, "task", 1);

    EXPECT_EQ(Log, (Steps{"task begins"}));
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(Scheduler.PendingCount(), 1u);

    Step();
    EXPECT_EQ(Log, (Steps{"task begins", "task ends"}));
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(Scheduler.PendingCount(), 0u);
}

TEST_F(TaskFixture, ParentResumesInTheAdvanceInWhichTheChildEnds) {
    struct Case {
        int ChildFrames;
        // The log after the call, then after each Advance.
        std::vector<Steps> Expected;
    };
    const Case cases[] = {
        // A child that ends in its first pass is complete before the parent awaits it.
        {0, {{"parent begins", "child begins", "child ends", "parent resumes"}}},
        {1, {{"parent begins", "child begins"}, {"parent begins", "child begins", "child ends", "parent resumes"}}},
        {2,
         {{"parent begins", "child begins"},
          {"parent begins", "child begins"},
          {"parent begins", "child begins", "child ends", "parent resumes"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ChildFrames);
        Log.clear();
        Task parent = AwaitChild(Log, c.ChildFrames);
        EXPECT_EQ(Log, c.Expected[0]);
        // Entry 0 was checked after the call, so each further entry stands for one Step. A child
        // of 2 frames has three entries and takes two Steps.
        for (std::size_t frame = 1; frame < c.Expected.size(); ++frame) {
            EXPECT_FALSE(parent.IsCompleted());
            Step();
            EXPECT_EQ(Log, c.Expected[frame]);
        }
        EXPECT_TRUE(parent.IsSucceeded());
        EXPECT_EQ(Scheduler.PendingCount(), 0u);
    }
}

// The value is a parameter taken by copy, so it is still there when the task resumes frames later.
TaskOf<std::string> Compute(int frames, std::string value) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return value;
}

Task AwaitKeptTasks(Steps& log, TaskOf<std::string> early, TaskOf<std::string> late) {
    // `early` has already finished when it is awaited; `late` has not.
    log.push_back(co_await early);
    // Awaiting a finished task again gives the same result; the first await didn't use it up.
    log.push_back(co_await early);
    log.push_back(co_await late);
    // The temporary handle lives until the end of the full expression, so it lasts across the
    // wait.
    log.push_back(co_await Compute(1, "temporary"));
}

TEST_F(TaskFixture, ValueTasksGiveTheirResultToEveryAwait) {
    TaskOf<std::string> early = Compute(0, "early");
    TaskOf<std::string> late = Compute(2, "late");
    Task parent = AwaitKeptTasks(Log, early, late);
    EXPECT_EQ(Log, (Steps{"early", "early"}));

    Step();
    EXPECT_EQ(Log, (Steps{"early", "early"}));
    Step();
    EXPECT_EQ(Log, (Steps{"early", "early", "late"}));
    // The temporary task began its one-frame wait during the second Advance, after "late" ended,
    // so it is due only in the third.
    Step();
    EXPECT_EQ(Log, (Steps{"early", "early", "late", "temporary"}));
    EXPECT_TRUE(parent.IsSucceeded());
}

Task WaitCancellable(Steps& log, std::string name, CancellationToken token) {
    Guard guard(log, name + " local");
    log.push_back(name + " begins");
    // The delay would need four Steps of 0.25 s, so a test that steps fewer times sees it end only
    // through the token.
    co_await Delay(1000, TimeKind::Game, token);
    log.push_back(name + " ends");
}

// The child's handle is a parameter by value, so the awaiting task itself keeps the child alive.
Task AwaitTask(Steps& log, std::string name, Task child) {
    Guard guard(log, name + " local");
    co_await child;
    log.push_back(name + " resumes");
}

TEST_F(TaskFixture, CancelledChildEndsItsAwaitersQuietly) {
    CancellationTokenSource source;
    Task child = WaitCancellable(Log, "child", source.Token());
    Task parent = AwaitTask(Log, "parent", child);
    Task grandparent = AwaitTask(Log, "grandparent", parent);

    Step();
    source.Cancel();
    EXPECT_EQ(Log, (Steps{"child begins"}));  // cancellation takes effect at the next Advance
    Step();

    // The tasks end from the inside out, each destroying its locals without logging "ends" or
    // "resumes".
    EXPECT_EQ(Log, (Steps{"child begins", "child local destroyed", "parent local destroyed",
                          "grandparent local destroyed"}));
    EXPECT_TRUE(child.IsCancelled());
    EXPECT_TRUE(parent.IsCancelled());
    EXPECT_TRUE(grandparent.IsCancelled());
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Scheduler.PendingCount(), 0u);
}

TEST_F(TaskFixture, AwaitingAnAlreadyCancelledTaskEndsTheAwaiterAtOnce) {
    CancellationTokenSource source;
    Task child = WaitCancellable(Log, "child", source.Token());
    source.Cancel();
    Step();
    ASSERT_TRUE(child.IsCancelled());
    Log.clear();

    Task parent = AwaitTask(Log, "parent", child);

    // No Step is needed: the parent ends in its first pass, at the await, and never joins the
    // scheduler.
    EXPECT_EQ(Log, (Steps{"parent local destroyed"}));
    EXPECT_TRUE(parent.IsCancelled());
    EXPECT_EQ(Scheduler.PendingCount(), 0u);
}

Task Throw(Steps& log, int framesBefore, std::string message) {
    log.push_back("throw begins");
    for (int i = 0; i < framesBefore; ++i) co_await NextFrame();
    throw std::runtime_error(message);
    log.push_back("after throw");
}

TEST_F(TaskFixture, FailureOfADroppedTaskGoesToTheHandlerOnce) {
    // With 0 the task fails inside the call, before the returned handle is dropped; with 1 it
    // fails in the first Step, when no handle is left. The second Step would show a repeated
    // report.
    for (int framesBefore : {0, 1}) {
        SCOPED_TRACE(framesBefore);
        Log.clear();
        Errors.clear();
        Throw(Log, framesBefore, "boom");
        Step();
        Step();
        EXPECT_EQ(Log, (Steps{"throw begins"}));
        EXPECT_EQ(Errors, (std::vector<std::string>{"boom"}));
    }
}

TEST_F(TaskFixture, FailureOfAKeptTaskIsReportedWhenTheLastHandleIsDropped) {
    Task task = Throw(Log, 1, "kept");
    Step();
    EXPECT_TRUE(task.IsFailed());
    EXPECT_TRUE(Errors.empty());  // whoever holds the handle may still await it

    Task copy = task;
    // The copy still refers to the failed task, so nothing is reported yet.
    task = Task();
    EXPECT_TRUE(Errors.empty());
    copy = Task();
    EXPECT_EQ(Errors, (std::vector<std::string>{"kept"}));
}

Task CatchChildFailure(Steps& log, int framesBefore) {
    try {
        co_await Throw(log, framesBefore, "caught");
        log.push_back("not reached");
    } catch (const std::runtime_error& e) {
        log.push_back(std::string("parent caught ") + e.what());
    }
    // This wait stands after the handler because C++ doesn't allow co_await inside a catch block.
    // It also shows that the parent can wait as usual after a caught failure.
    co_await NextFrame();
    log.push_back("parent goes on");
}

TEST_F(TaskFixture, FailureOfAnAwaitedTaskIsRethrownInTheAwaiter) {
    // Thrown in the child's first pass (before the parent awaits) and after a wait.
    for (int framesBefore : {0, 1}) {
        SCOPED_TRACE(framesBefore);
        Log.clear();
        Task parent = CatchChildFailure(Log, framesBefore);
        // The longer case needs two Steps, one for the child's throw and one for the parent's own
        // wait; the third is spare.
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_EQ(Log, (Steps{"throw begins", "parent caught caught", "parent goes on"}));
        EXPECT_TRUE(parent.IsSucceeded());
        EXPECT_TRUE(Errors.empty());
    }
}

TEST_F(TaskFixture, UncaughtFailureTravelsUpAndIsReportedOnceByTheOutermostTask) {
    Task parent = AwaitTask(Log, "parent", Throw(Log, 1, "deep"));
    AwaitTask(Log, "grandparent", parent);
    // The grandparent still holds the parent, so dropping this handle neither ends the parent nor
    // makes it report the failure itself.
    parent = Task();
    Step();

    EXPECT_EQ(Log, (Steps{"throw begins", "parent local destroyed", "grandparent local destroyed"}));
    EXPECT_EQ(Errors, (std::vector<std::string>{"deep"}));
}

TEST_F(TaskFixture, SecondAwaiterOfARunningTaskFailsAndTheFirstStillResumes) {
    Task child = WaitFrames(Log, "child", 1);
    AwaitTask(Log, "first", child);
    // The child already has an awaiter, so this task fails at its co_await, within the call. Its
    // handle is dropped, so the failure is reported at once, while the first awaiter keeps its
    // place.
    AwaitTask(Log, "second", child);
    EXPECT_EQ(Errors, (std::vector<std::string>{"A task can be awaited by only one task at a time"}));

    Step();
    EXPECT_EQ(Log, (Steps{"child begins", "second local destroyed", "child ends", "first resumes",
                          "first local destroyed"}));
}

TEST_F(TaskFixture, AwaitingAnEmptyTaskFails) {
    // A default Task has no coroutine behind it, so the await throws inside the parent instead of
    // waiting for something that could never end.
    AwaitTask(Log, "parent", Task());
    EXPECT_EQ(Errors, (std::vector<std::string>{"Awaiting an empty task"}));
    EXPECT_EQ(Log, (Steps{"parent local destroyed"}));
}

}  // namespace
}  // namespace Engine
