#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "Engine/Tasks/TaskState.h"
#include "Engine/Tasks/TimeKind.h"

namespace Engine {

class TaskWait;

// Keeps every task that waits for a frame, a delay or a condition, and resumes
// them once per frame from Advance. Tasks are kept here, not by whoever
// started them, so they may outlive their object and scene. Main thread only.
//
// Within one Advance each waiting task is looked at once, in the order the
// waits began: a cancelled wait ends its task quietly (see TaskState), a
// finished wait resumes it. A wait that begins during Advance (a new task, or
// a resumed one that waits again) is first looked at by the next Advance.
//
// Destroying the scheduler ends every waiting task quietly, without resuming
// it, together with the tasks that await them.
class TaskScheduler {
public:
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    // Once per frame, at the frame's resume-tasks stage (after update, before
    // tweens), with game (scaled) and real (unscaled) seconds since start.
    // While it runs, this scheduler is the current one. Given the frame number
    // (Time::FrameCount), a next-frame wait that began earlier in that same frame
    // (from input or update) waits for the next frame; without it every
    // next-frame wait begun before this Advance is due.
    void Advance(double scaledTime, double unscaledTime, std::optional<long long> frame = std::nullopt);

    // The times given to the last Advance (0 before the first); delays count from these.
    double GameTime() const { return _gameTime; }
    double RealTime() const { return _realTime; }
    double Time(TimeKind kind) const { return kind == TimeKind::Game ? _gameTime : _realTime; }

    // Tasks waiting here for a frame, delay or condition. A task awaiting
    // another task is held by that task, not counted here.
    std::size_t PendingCount() const;

    // Receives failures of tasks that nobody awaited. An empty handler restores
    // the default, which prints the failure to standard error.
    void SetErrorHandler(ErrorHandler handler);
    void ReportError(std::exception_ptr error) const;

    // The scheduler that the waits of tasks register with.
    static TaskScheduler* Current();
    void MakeCurrent();

    // Makes a scheduler current for a scope and restores the previous one.
    class Scope {
    public:
        explicit Scope(TaskScheduler& scheduler);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        TaskScheduler* _previous;
    };

private:
    friend class TaskState;
    friend class TaskWait;

    enum class WaitKind { NextFrame, Delay, Condition };
    // A wait keeps no more than it needs to be looked at: the awaited TaskWait
    // lives in the waiting frame until that frame resumes or ends, and holds the
    // token, the condition and the place a throwing condition leaves its error.
    struct Waiting {
        std::coroutine_handle<> Frame;
        TaskState* State;
        TaskWait* Wait;
        WaitKind Kind;
        TimeKind Clock;
        double ResumeAt;
        long long BeganInFrame;  // Time::FrameCount when the wait began
    };

    void Add(const Waiting& waiting);
    bool IsDue(Waiting& waiting) const;
    void EndAllQuietly();
    // Failures found when nobody is left to await them; goes to the current
    // scheduler's handler, or to standard error when none is current.
    static void ReportUnobserved(std::exception_ptr error) noexcept;
    static void PrintError(std::exception_ptr error);

    // Waits not yet looked at by the Advance in progress (or by the next one).
    std::vector<Waiting> _waiting;
    // During Advance: the waits it looks at, [0, _keptCount) being those that
    // stay, [_nextDue, end) those not looked at yet.
    std::vector<Waiting> _due;
    std::size_t _keptCount = 0;
    std::size_t _nextDue = 0;
    std::optional<long long> _frame;
    double _gameTime = 0.0;
    double _realTime = 0.0;
    bool _advancing = false;
    ErrorHandler _errorHandler;
};

}  // namespace Engine
