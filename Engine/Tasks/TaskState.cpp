/*
 * Holds a task's outcome and its one waiting coroutine, and carries out cancellation. A failure
 * stored by SetFailed is either rethrown by RethrowIfFailed, which marks it observed, or reported
 * by the destructor. AddAwaiter links the waiting frame, and TakeContinuation hands it over once
 * and clears the link.
 */
#include "Engine/Tasks/TaskState.h"

#include <stdexcept>
#include <utility>

#include "Engine/Tasks/TaskScheduler.h"

namespace Engine {

TaskState::~TaskState() {
    if (_status == TaskStatus::Failed && !_errorObserved) TaskScheduler::ReportUnobserved(_error);
}

void TaskState::SetFailed(std::exception_ptr error) {
    _status = TaskStatus::Failed;
    _error = std::move(error);
}

void TaskState::RethrowIfFailed() {
    if (_status != TaskStatus::Failed) return;
    _errorObserved = true;
    std::rethrow_exception(_error);
}

// Overwrites any earlier link without a check; AddAwaiter checks first.
void TaskState::SetContinuation(std::coroutine_handle<> frame, TaskState* state) {
    _continuation = frame;
    _continuationState = state;
}

std::coroutine_handle<> TaskState::TakeContinuation() {
    _continuationState = nullptr;
    return std::exchange(_continuation, nullptr);
}

void TaskState::AddAwaiter(std::coroutine_handle<> frame, TaskState& frameState) {
    if (_status == TaskStatus::Cancelled) {
        EndQuietly(frame, &frameState);
        return;
    }
    if (_continuation) throw std::logic_error("A task can be awaited by only one task at a time");
    SetContinuation(frame, &frameState);
}

void TaskState::EndQuietly(std::coroutine_handle<> frame, TaskState* state) {
    // Iterative so a long chain of awaiting tasks does not deepen the stack.
    while (frame) {
        // Both links are read out before the destroy, which may free the state. If C awaits B and
        // B awaits A, ending A destroys A, B, then C.
        std::coroutine_handle<> nextFrame = std::exchange(state->_continuation, nullptr);
        TaskState* nextState = std::exchange(state->_continuationState, nullptr);
        state->_status = TaskStatus::Cancelled;
        // The frame may hold the last reference to its state: touch neither afterwards.
        frame.destroy();
        frame = nextFrame;
        state = nextState;
    }
}

}  // namespace Engine
