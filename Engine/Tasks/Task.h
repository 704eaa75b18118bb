#pragma once
#include <concepts>
#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "Engine/Tasks/TaskPromiseBase.h"
#include "Engine/Tasks/TaskState.h"

namespace Engine {

template <typename T>
class TaskOf;

namespace TaskDetail {

template <typename T>
struct ResultState : TaskState {
    std::optional<T> Value;
};
template <>
struct ResultState<void> : TaskState {};

// return_void and return_value may not both be visible on one promise type.
template <typename T>
class Promise : public TaskPromiseBase {
public:
    Promise() : TaskPromiseBase(std::make_shared<ResultState<T>>()) {}
    TaskOf<T> get_return_object();
    void return_value(T value) {
        static_cast<ResultState<T>&>(*_state).Value.emplace(std::move(value));
        _state->SetSucceeded();
    }
};

template <>
class Promise<void> : public TaskPromiseBase {
public:
    Promise() : TaskPromiseBase(std::make_shared<ResultState<void>>()) {}
    TaskOf<void> get_return_object();
    void return_void() { _state->SetSucceeded(); }
};

}  // namespace TaskDetail

// A fire-and-forget coroutine task. Calling a coroutine that returns a task
// runs it at once up to its first wait; its frame then belongs to the
// scheduler (or to the task it waits for) and destroys itself when it ends.
// The returned handle may be dropped, kept to look at the status, or awaited
// by another task (by one at a time); awaiting gives the result, rethrows the
// task's failure, and ends the awaiter quietly when the task was cancelled.
// A task may already be complete when it is awaited; the awaiter then goes on
// without suspending. Awaiting is only possible from inside another task.
template <typename T>
class TaskOf {
    using State = TaskDetail::ResultState<T>;

    template <bool MoveResult>
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : _state(std::move(state)) {}

        bool await_ready() const {
            return !_state || _state->Status() == TaskStatus::Succeeded || _state->Status() == TaskStatus::Failed;
        }
        template <std::derived_from<TaskPromiseBase> P>
        void await_suspend(std::coroutine_handle<P> frame) {
            _state->AddAwaiter(frame, frame.promise().State());
        }
        T await_resume() {
            if (!_state) throw std::logic_error("Awaiting an empty task");
            _state->RethrowIfFailed();
            if constexpr (!std::is_void_v<T>) {
                if constexpr (MoveResult) {
                    return std::move(*_state->Value);
                } else {
                    return *_state->Value;
                }
            }
        }

    private:
        std::shared_ptr<State> _state;
    };

public:
    using promise_type = TaskDetail::Promise<T>;

    // An empty handle; awaiting it is an error.
    TaskOf() = default;

    bool IsValid() const { return _state != nullptr; }
    // Running until the task succeeds, fails or is cancelled (an empty handle reports Running).
    TaskStatus Status() const { return _state ? _state->Status() : TaskStatus::Running; }
    bool IsCompleted() const { return _state && !_state->IsRunning(); }
    bool IsSucceeded() const { return Status() == TaskStatus::Succeeded; }
    bool IsFailed() const { return Status() == TaskStatus::Failed; }
    bool IsCancelled() const { return Status() == TaskStatus::Cancelled; }

    // Awaiting a kept handle copies the result; awaiting a temporary moves it out.
    Awaiter<false> operator co_await() const& { return Awaiter<false>(_state); }
    Awaiter<true> operator co_await() && { return Awaiter<true>(std::move(_state)); }

private:
    friend class TaskDetail::Promise<T>;
    explicit TaskOf(std::shared_ptr<State> state) : _state(std::move(state)) {}

    std::shared_ptr<State> _state;
};

// The common case: a task without a result.
using Task = TaskOf<void>;

namespace TaskDetail {

template <typename T>
TaskOf<T> Promise<T>::get_return_object() {
    return TaskOf<T>(std::static_pointer_cast<ResultState<T>>(_state));
}

inline TaskOf<void> Promise<void>::get_return_object() {
    return TaskOf<void>(std::static_pointer_cast<ResultState<void>>(_state));
}

}  // namespace TaskDetail

}  // namespace Engine
