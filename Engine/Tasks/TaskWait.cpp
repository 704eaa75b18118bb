/*
 * Builds the three kinds of wait and hands them to the current scheduler when a task awaits them.
 * Only a condition that already holds passes await_ready without suspending. Otherwise Suspend
 * either ends a cancelled task or registers a record that points back to this wait, and
 * await_resume rethrows whatever was stored in _error.
 */
#include "Engine/Tasks/TaskWait.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "Engine/Core/Time.h"
#include "Engine/Tasks/TaskScheduler.h"

namespace Engine {

TaskWait NextFrame(CancellationToken token) { return TaskWait(TaskWait::Kind::NextFrame, std::move(token)); }

TaskWait Delay(int milliseconds, TimeKind kind, CancellationToken token) {
    TaskWait wait(TaskWait::Kind::Delay, std::move(token));
    wait._clock = kind;
    wait._milliseconds = std::max(milliseconds, 0);
    return wait;
}

TaskWait WaitUntil(std::function<bool()> condition, CancellationToken token) {
    // Refused here because await_ready calls the condition without checking that it is set.
    if (!condition) throw std::invalid_argument("WaitUntil needs a condition");
    TaskWait wait(TaskWait::Kind::Condition, std::move(token));
    wait._condition = std::move(condition);
    return wait;
}

bool TaskWait::await_ready() {
    if (_token.IsCancellationRequested()) return false;  // Suspend ends the task.
    // The kind is tested first: the other kinds leave _condition empty, and calling an empty
    // std::function throws.
    return _kind == Kind::Condition && _condition();
}

void TaskWait::Suspend(std::coroutine_handle<> frame, TaskState& state) {
    if (_token.IsCancellationRequested()) {
        // Destroys the frame this wait lives in: nothing of *this may be used afterwards.
        TaskState::EndQuietly(frame, &state);
        return;
    }
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler) throw std::logic_error("A task waited with no current TaskScheduler");

    // This wait stays in the suspended frame: the scheduler reads its token and condition here.
    TaskScheduler::Waiting waiting{frame, &state, this, TaskScheduler::WaitKind::NextFrame, _clock, 0.0,
                                   Time::FrameCount()};
    switch (_kind) {
        case Kind::NextFrame: break;
        case Kind::Delay:
            waiting.Kind = TaskScheduler::WaitKind::Delay;
            // Dividing by 1000.0 keeps fractions of a second: 250 ms at clock time 2.0 gives 2.25,
            // where integer division would add 0.
            waiting.ResumeAt = static_cast<double>(scheduler->Time(_clock)) + _milliseconds / 1000.0;
            break;
        case Kind::Condition: waiting.Kind = TaskScheduler::WaitKind::Condition; break;
    }
    scheduler->Add(waiting);
}

void TaskWait::await_resume() {
    if (_error) std::rethrow_exception(_error);
}

}  // namespace Engine
