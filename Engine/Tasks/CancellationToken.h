#pragma once
#include <utility>

namespace Engine {

// A read-only view of a cancellation source. Copies share the source's state,
// so a cancel is seen by every copy. A default token never cancels. Main thread
// only, as tasks are: the shared state is counted without atomic operations, so
// that a task waiting with a token each frame pays nothing for copying it.
class CancellationToken {
public:
    CancellationToken() = default;
    CancellationToken(const CancellationToken& other) noexcept : _state(other._state) { Hold(_state); }
    CancellationToken(CancellationToken&& other) noexcept : _state(std::exchange(other._state, nullptr)) {}
    CancellationToken& operator=(const CancellationToken& other) noexcept {
        Hold(other._state);
        Release(_state);
        _state = other._state;
        return *this;
    }
    CancellationToken& operator=(CancellationToken&& other) noexcept {
        if (this != &other) {
            Release(_state);
            _state = std::exchange(other._state, nullptr);
        }
        return *this;
    }
    ~CancellationToken() { Release(_state); }

    bool IsCancellationRequested() const { return _state && _state->Cancelled; }
    // False for a default token: nothing can ever cancel it.
    bool CanBeCancelled() const { return _state != nullptr; }

private:
    friend class CancellationTokenSource;
    // Shared by a source and its tokens; the last holder to let go deletes it.
    struct State {
        bool Cancelled = false;
        int Holders = 1;
    };
    static void Hold(State* state) {
        if (state) ++state->Holders;
    }
    static void Release(State* state) {
        if (state && --state->Holders == 0) delete state;
    }
    // Takes one hold on `state`, already counted.
    explicit CancellationToken(State* state) : _state(state) {}

    State* _state = nullptr;
};

}  // namespace Engine
