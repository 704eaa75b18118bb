#pragma once
#include <coroutine>
#include <memory>

#include "Engine/Tasks/TaskState.h"

namespace Engine {

// The part of a task's promise that does not depend on its result type.
// Tasks start at once (the first pass runs inside the call) and their frame
// destroys itself at the end, handing control to the awaiting task if any.
class TaskPromiseBase {
public:
    class FinalAwaiter {
    public:
        explicit FinalAwaiter(TaskState* state) : _state(state) {}
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> frame) noexcept;
        void await_resume() const noexcept {}

    private:
        TaskState* _state;
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return FinalAwaiter(_state.get()); }
    void unhandled_exception() noexcept;

    TaskState& State() { return *_state; }

protected:
    explicit TaskPromiseBase(std::shared_ptr<TaskState> state) : _state(std::move(state)) {}
    ~TaskPromiseBase() = default;

    std::shared_ptr<TaskState> _state;
};

}  // namespace Engine
