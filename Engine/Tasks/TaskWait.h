#pragma once
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>

#include "Engine/Tasks/CancellationToken.h"
#include "Engine/Tasks/TaskPromiseBase.h"
#include "Engine/Tasks/TaskState.h"
#include "Engine/Tasks/TimeKind.h"

namespace Engine {

// A wait handled by the current TaskScheduler: the next frame, a delay, or a
// condition. Made by NextFrame, Delay and WaitUntil below and awaited from a
// task. A token that is cancelled before the wait is over, or already at the
// co_await, ends the task quietly: no later step runs, its locals are
// destroyed, and a task awaiting it ends the same way.
class TaskWait {
public:
    bool await_ready();
    template <std::derived_from<TaskPromiseBase> P>
    void await_suspend(std::coroutine_handle<P> frame) {
        Suspend(frame, frame.promise().State());
    }
    void await_resume();

private:
    friend class TaskScheduler;  // looks at a waiting frame's token, condition and error here
    friend TaskWait NextFrame(CancellationToken token);
    friend TaskWait Delay(int milliseconds, TimeKind kind, CancellationToken token);
    friend TaskWait WaitUntil(std::function<bool()> condition, CancellationToken token);

    enum class Kind { NextFrame, Delay, Condition };
    TaskWait(Kind kind, CancellationToken token) : _kind(kind), _token(std::move(token)) {}
    void Suspend(std::coroutine_handle<> frame, TaskState& state);

    Kind _kind;
    CancellationToken _token;
    TimeKind _clock = TimeKind::Game;
    int _milliseconds = 0;
    std::function<bool()> _condition;
    std::exception_ptr _error;
};

// Resumes at the next Advance, never at the one in progress.
TaskWait NextFrame(CancellationToken token = {});

// Resumes at the first Advance whose game (or real) time has reached the time
// of the last Advance before the co_await plus the delay. A delay of 0 or less
// still waits for the next Advance.
TaskWait Delay(int milliseconds, TimeKind kind = TimeKind::Game, CancellationToken token = {});

// Goes on at once when the condition already holds, else asks it at each
// Advance and resumes when it holds. An exception from the condition is
// rethrown inside the waiting task.
TaskWait WaitUntil(std::function<bool()> condition, CancellationToken token = {});

}  // namespace Engine
