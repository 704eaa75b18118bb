#include "Engine/Tasks/TaskPromiseBase.h"

#include <exception>

namespace Engine {

std::coroutine_handle<> TaskPromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<> frame) noexcept {
    // Take what we need before the frame (which holds this awaiter) goes away.
    std::coroutine_handle<> next = _state->TakeContinuation();
    frame.destroy();
    return next ? next : std::noop_coroutine();
}

void TaskPromiseBase::unhandled_exception() noexcept { _state->SetFailed(std::current_exception()); }

}  // namespace Engine
