/*
 * Holds one counted reference to a cancellation state, whose flag Cancel sets for every token
 * pointing at it. A null state means disposed or moved from, and the methods accept it.
 */
#include "Engine/Tasks/CancellationTokenSource.h"

#include <utility>

namespace Engine {

CancellationTokenSource::CancellationTokenSource() : _state(new CancellationToken::State) {}

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : _state(std::exchange(other._state, nullptr)) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    // Without this check a self-move could delete the state and keep pointing at it.
    if (this != &other) {
        CancellationToken::Release(_state);
        _state = std::exchange(other._state, nullptr);
    }
    return *this;
}

CancellationTokenSource::~CancellationTokenSource() { CancellationToken::Release(_state); }

void CancellationTokenSource::Cancel() {
    if (_state) _state->Cancelled = true;
}

bool CancellationTokenSource::IsCancellationRequested() const { return _state && _state->Cancelled; }

CancellationToken CancellationTokenSource::Token() const {
    if (!_state) return {};
    // The token's constructor does not count itself, so its hold is taken here: a new source with
    // one token has Holders at 2.
    CancellationToken::Hold(_state);
    return CancellationToken(_state);
}

void CancellationTokenSource::Dispose() {
    CancellationToken::Release(_state);
    _state = nullptr;
}

bool CancellationTokenSource::IsDisposed() const { return _state == nullptr; }

void CancellationTokenSource::Reset() {
    CancellationToken::Release(_state);
    _state = new CancellationToken::State;
}

}  // namespace Engine
