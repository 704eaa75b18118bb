#pragma once
#include <coroutine>
#include <exception>

namespace Engine {

enum class TaskStatus { Running, Succeeded, Failed, Cancelled };

// What a task's coroutine frame shares with the Task handles that refer to it.
// The frame destroys itself when it finishes, so everything a handle may ask
// about later (status, failure, value) lives here instead.
//
// A failure that nobody awaited is reported to the scheduler's error handler
// when the last owner lets go of this state: at once for a task whose handle
// was dropped, later for one whose handle is kept but never awaited.
class TaskState {
public:
    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    virtual ~TaskState();

    TaskStatus Status() const { return _status; }
    bool IsRunning() const { return _status == TaskStatus::Running; }

    void SetSucceeded() { _status = TaskStatus::Succeeded; }
    void SetFailed(std::exception_ptr error);
    // Rethrows a stored failure; an awaiter that sees it has observed it.
    void RethrowIfFailed();

    // The one coroutine waiting for this task, and that coroutine's own state.
    bool HasContinuation() const { return static_cast<bool>(_continuation); }
    void SetContinuation(std::coroutine_handle<> frame, TaskState* state);
    std::coroutine_handle<> TakeContinuation();
    // Called when the task `frame` (with state `frameState`) awaits this running
    // or cancelled task. A cancelled one ends the awaiter quietly; a second
    // awaiter while one is already waiting is refused with std::logic_error.
    void AddAwaiter(std::coroutine_handle<> frame, TaskState& frameState);

    // Ends a suspended task without resuming it: marks it cancelled, destroys
    // its frame (its locals are destroyed) and does the same, one by one, to
    // every task waiting on it. This is how cancellation works: no exception
    // travels through user code, so no later step of any of them runs.
    static void EndQuietly(std::coroutine_handle<> frame, TaskState* state);

private:
    TaskStatus _status = TaskStatus::Running;
    std::exception_ptr _error;
    bool _errorObserved = false;
    std::coroutine_handle<> _continuation;
    TaskState* _continuationState = nullptr;
};

}  // namespace Engine
