/*
 * Runs small coroutines on a scheduler and checks when they are resumed, how they end and where
 * their failures go. The coroutines write to a log, and the tests compare it entry by entry
 * between calls of Advance. A coroutine runs up to its first wait inside the call that starts it,
 * and Advance carries it on from there. The fixture supplies a current scheduler; the plain TEST
 * cases do without it.
 */
#include "Engine/Tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "Engine/Tasks/CancellationTokenSource.h"
#include "Engine/Tasks/Task.h"
#include "Engine/Tasks/TaskWait.h"
#include "Tests/Engine/Tasks/TaskTestKit.h"

namespace Engine {
namespace {

using TaskTestKit::Guard;
using TaskTestKit::Steps;
using TaskFixture = TaskTestKit::TaskFixture;

Task Spawned(Steps& log) {
    log.push_back("spawned begins");
    co_await NextFrame();
    log.push_back("spawned resumes");
}

Task Spawner(Steps& log) {
    co_await NextFrame();
    log.push_back("spawner resumes");
    Spawned(log);
    co_await NextFrame();
    log.push_back("spawner resumes again");
}

TEST_F(TaskFixture, WaitsBegunDuringAdvanceWaitForTheNextOne) {
    Spawner(Log);
    Step();
    EXPECT_EQ(Log, (Steps{"spawner resumes", "spawned begins"}));
    // Spawned began its wait while Advance was running and must not be resumed in the same pass,
    // or a task that waits in a loop would keep Advance from returning.
    EXPECT_EQ(Scheduler.PendingCount(), 2u);

    Step();
    EXPECT_EQ(Log, (Steps{"spawner resumes", "spawned begins", "spawned resumes", "spawner resumes again"}));
}

class Owner : public std::enable_shared_from_this<Owner> {
public:
    explicit Owner(Steps& log) : _log(&log) {}

    // Keeps only a weak reference: the task may outlive this object.
    Task WatchAsync() { return Watch(weak_from_this(), *_log); }
    int Value = 0;

private:
    // Static, so the coroutine frame holds a copy of the weak pointer and no this pointer, which
    // would dangle once the owner is gone. The log is a reference and has to outlive the task.
    static Task Watch(std::weak_ptr<Owner> weak, Steps& log) {
        while (true) {
            co_await NextFrame();
            // The strong reference is released before the next wait. Held across co_await, it
            // would keep the owner alive and the task would never end.
            std::shared_ptr<Owner> owner = weak.lock();
            if (!owner) {
                log.push_back("owner gone");
                co_return;
            }
            log.push_back("owner has " + std::to_string(++owner->Value));
        }
    }

    Steps* _log;
};

TEST_F(TaskFixture, TaskOutlivesTheObjectThatStartedIt) {
    auto owner = std::make_shared<Owner>(Log);
    Task task = owner->WatchAsync();
    Step();
    owner.reset();
    Step();
    Step();

    EXPECT_EQ(Log, (Steps{"owner has 1", "owner gone"}));
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(Scheduler.PendingCount(), 0u);
}

// The name is taken by value because the frame outlives the call, and a reference to the temporary
// string would dangle. The guard logs whether the body finishes or is cut short.
Task GuardedWait(Steps& log, std::string name, TaskWait wait) {
    Guard guard(log, name);
    co_await wait;
    log.push_back(name + " resumed");
}

Task GuardedAwait(Steps& log, std::string name, Task child) {
    Guard guard(log, name);
    co_await child;
    log.push_back(name + " resumed");
}

// A local whose destructor starts one more waiting task while the scheduler shuts down.
struct StartsTaskWhenDestroyed {
    Steps* Log;
    ~StartsTaskWhenDestroyed() { GuardedWait(*Log, "late", NextFrame()); }
};

Task StartsLateTask(Steps& log) {
    StartsTaskWhenDestroyed local{&log};
    co_await NextFrame();
    log.push_back("never");
}

TEST_F(TaskFixture, DestroyingTheSchedulerEndsPendingTasksWithoutResumingThem) {
    Task frame, delay, condition, child, parent;
    {
        TaskScheduler scheduler;
        TaskScheduler::Scope current(scheduler);
        frame = GuardedWait(Log, "frame", NextFrame());
        delay = GuardedWait(Log, "delay", Delay(100, TimeKind::Real));
        condition = GuardedWait(Log, "condition", WaitUntil([] { return false; }));
        child = GuardedWait(Log, "child", Delay(100, TimeKind::Game));
        parent = GuardedAwait(Log, "parent", child);
        StartsLateTask(Log);
        // The frame, delay, condition and child waits and StartsLateTask make five. The parent is
        // not counted, as it waits on child and not on the scheduler.
        EXPECT_EQ(scheduler.PendingCount(), 5u);
        EXPECT_TRUE(Log.empty());
    }

    // The parent ends after the child it awaits, and the task begun by a destructor during the
    // shutdown is ended too, not left waiting.
    EXPECT_EQ(Log, (Steps{"frame destroyed", "delay destroyed", "condition destroyed", "child destroyed",
                          "parent destroyed", "late destroyed"}));
    for (const Task* task : {&frame, &delay, &condition, &child, &parent}) EXPECT_TRUE(task->IsCancelled());
    EXPECT_EQ(TaskScheduler::Current(), &Scheduler);  // the scope's previous scheduler is back
}

Task WaitTwice(Steps& log) {
    co_await NextFrame();
    log.push_back("first");
    co_await NextFrame();
    log.push_back("second");
}

TEST_F(TaskFixture, TasksWaitWithTheSchedulerThatResumesThem) {
    TaskScheduler other;
    {
        TaskScheduler::Scope current(other);
        EXPECT_EQ(TaskScheduler::Current(), &other);
        WaitTwice(Log);
    }
    EXPECT_EQ(TaskScheduler::Current(), &Scheduler);
    EXPECT_EQ(other.PendingCount(), 1u);

    // The scope is gone, yet the second wait lands in the same scheduler: while it advances, it is
    // the current one.
    other.Advance(1.0f, 1.0f);
    EXPECT_EQ(Log, (Steps{"first"}));
    EXPECT_EQ(other.PendingCount(), 1u);
    EXPECT_EQ(Scheduler.PendingCount(), 0u);
    EXPECT_EQ(TaskScheduler::Current(), &Scheduler);
}

TEST(TaskSchedulerCurrent, MakeCurrentHoldsUntilTheSchedulerIsDestroyed) {
    ASSERT_EQ(TaskScheduler::Current(), nullptr);
    {
        TaskScheduler first;
        first.MakeCurrent();
        {
            TaskScheduler second;
            second.MakeCurrent();
            EXPECT_EQ(TaskScheduler::Current(), &second);
            // The inner scheduler is still alive but no longer current, so its destructor must not
            // clear the current one.
            first.MakeCurrent();
        }
        EXPECT_EQ(TaskScheduler::Current(), &first);  // destroying another one leaves it alone
    }
    EXPECT_EQ(TaskScheduler::Current(), nullptr);
}

Task AdvanceFromInside(TaskScheduler& scheduler) {
    co_await NextFrame();
    scheduler.Advance(9.0f, 9.0f);
}

TEST_F(TaskFixture, AdvanceFromInsideATaskFailsThatTask) {
    AdvanceFromInside(Scheduler);
    Step();
    EXPECT_EQ(Errors, (std::vector<std::string>{"TaskScheduler::Advance called while it is advancing"}));
    // The refused inner call leaves the clock alone: it shows 0.25 from Step, not 9.
    EXPECT_FLOAT_EQ(static_cast<float>(Scheduler.GameTime()), 0.25f);
}

Task ThrowAfterFrame(const char* message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

Task ThrowNonStandard() {
    throw 42;
    // Never reached, but it makes this function a coroutine; without it the 42 would be thrown
    // straight at the caller.
    co_return;
}

TEST(TaskSchedulerErrors, DefaultHandlerPrintsToStandardError) {
    TaskScheduler scheduler;
    TaskScheduler::Scope current(scheduler);
    scheduler.SetErrorHandler([](std::exception_ptr) { FAIL() << "replaced by the default"; });
    scheduler.SetErrorHandler({});

    testing::internal::CaptureStderr();
    ThrowAfterFrame("boom");
    scheduler.Advance(1.0f, 1.0f);
    // Throws before any wait, so it is reported without an Advance. An int carries no message,
    // hence the shorter second line.
    ThrowNonStandard();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unhandled exception in a task: boom\nUnhandled exception in a task\n");
}

TEST(TaskSchedulerErrors, WaitingWithoutACurrentSchedulerFailsTheTask) {
    ASSERT_EQ(TaskScheduler::Current(), nullptr);
    Steps log;
    testing::internal::CaptureStderr();
    // The failure arises at the co_await inside the body, so the call still returns a task and the
    // guard is still destroyed.
    Task task = GuardedWait(log, "task", NextFrame());
    EXPECT_TRUE(task.IsFailed());
    task = Task();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unhandled exception in a task: A task waited with no current TaskScheduler\n");
    EXPECT_EQ(log, (Steps{"task destroyed"}));
}

}  // namespace
}  // namespace Engine
