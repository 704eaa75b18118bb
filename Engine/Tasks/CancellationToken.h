#pragma once
#include <memory>

namespace Engine {

// A read-only view of a cancellation source. Copies share the source's state,
// so a cancel is seen by every copy. A default token never cancels.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const;
    // False for a default token: nothing can ever cancel it.
    bool CanBeCancelled() const;

private:
    friend class CancellationTokenSource;
    struct State {
        bool Cancelled = false;
    };
    explicit CancellationToken(std::shared_ptr<const State> state);

    std::shared_ptr<const State> _state;
};

}  // namespace Engine
