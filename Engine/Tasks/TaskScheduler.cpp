#include "Engine/Tasks/TaskScheduler.h"

#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "Engine/Tasks/TaskWait.h"

namespace Engine {

namespace {
TaskScheduler* s_current = nullptr;
}  // namespace

TaskScheduler::TaskScheduler() = default;

TaskScheduler::~TaskScheduler() {
    // Failures dropped while tasks are torn down go to this scheduler's handler.
    TaskScheduler* previous = s_current;
    s_current = this;
    EndAllQuietly();
    s_current = previous == this ? nullptr : previous;
}

void TaskScheduler::Advance(double scaledTime, double unscaledTime, std::optional<long long> frame) {
    if (_advancing) throw std::logic_error("TaskScheduler::Advance called while it is advancing");
    _frame = frame;
    _gameTime = scaledTime;
    _realTime = unscaledTime;

    Scope current(*this);
    _advancing = true;
    // Waits that begin from here on land in the emptied _waiting and wait for the next Advance.
    // The two lists trade places instead of being rebuilt, so a steady frame allocates nothing.
    _due.clear();
    std::swap(_due, _waiting);
    _keptCount = 0;
    _nextDue = 0;
    while (_nextDue < _due.size()) {
        Waiting waiting = _due[_nextDue++];
        if (waiting.Wait->_token.IsCancellationRequested()) {
            TaskState::EndQuietly(waiting.Frame, waiting.State);
        } else if (IsDue(waiting)) {
            // A task never lets an exception out of resume: its promise keeps it.
            waiting.Frame.resume();
        } else {
            _due[_keptCount++] = waiting;
        }
    }
    _due.erase(_due.begin() + static_cast<std::ptrdiff_t>(_keptCount), _due.end());
    _due.insert(_due.end(), std::make_move_iterator(_waiting.begin()), std::make_move_iterator(_waiting.end()));
    _waiting.clear();
    std::swap(_due, _waiting);
    _keptCount = 0;
    _nextDue = 0;
    _advancing = false;
}

bool TaskScheduler::IsDue(Waiting& waiting) const {
    switch (waiting.Kind) {
        // Begun in this frame's earlier stages (input, update), the wait ends in the next frame.
        case WaitKind::NextFrame: return !_frame || *_frame != waiting.BeganInFrame;
        case WaitKind::Delay: return static_cast<double>(Time(waiting.Clock)) >= waiting.ResumeAt;
        case WaitKind::Condition:
            try {
                return waiting.Wait->_condition();
            } catch (...) {
                // The task itself gets the failure, where it may catch it.
                waiting.Wait->_error = std::current_exception();
                return true;
            }
    }
    return true;
}

std::size_t TaskScheduler::PendingCount() const {
    std::size_t count = _waiting.size();
    if (_advancing) count += _keptCount + (_due.size() - _nextDue);
    return count;
}

void TaskScheduler::Add(const Waiting& waiting) { _waiting.push_back(waiting); }

void TaskScheduler::EndAllQuietly() {
    // Destructors of the ended tasks' locals may start new waits; end those too.
    while (!_waiting.empty()) {
        std::vector<Waiting> batch = std::exchange(_waiting, {});
        for (Waiting& waiting : batch) TaskState::EndQuietly(waiting.Frame, waiting.State);
    }
}

void TaskScheduler::SetErrorHandler(ErrorHandler handler) { _errorHandler = std::move(handler); }

void TaskScheduler::ReportError(std::exception_ptr error) const {
    if (!error) return;
    if (_errorHandler) {
        _errorHandler(error);
    } else {
        PrintError(error);
    }
}

void TaskScheduler::ReportUnobserved(std::exception_ptr error) noexcept {
    try {
        if (s_current) {
            s_current->ReportError(error);
        } else {
            PrintError(error);
        }
    } catch (...) {
        // Reached from destructors: a throwing handler must not take the game down.
        PrintError(std::current_exception());
    }
}

void TaskScheduler::PrintError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Unhandled exception in a task: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception in a task\n");
    }
}

TaskScheduler* TaskScheduler::Current() { return s_current; }

void TaskScheduler::MakeCurrent() { s_current = this; }

TaskScheduler::Scope::Scope(TaskScheduler& scheduler) : _previous(s_current) { s_current = &scheduler; }

TaskScheduler::Scope::~Scope() { s_current = _previous; }

}  // namespace Engine
