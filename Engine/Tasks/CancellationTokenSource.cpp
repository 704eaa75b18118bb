#include "Engine/Tasks/CancellationTokenSource.h"

#include <utility>

namespace Engine {

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<CancellationToken::State>()) {}

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : _state(std::exchange(other._state, nullptr)) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    if (this != &other) _state = std::exchange(other._state, nullptr);
    return *this;
}

void CancellationTokenSource::Cancel() {
    if (_state) _state->Cancelled = true;
}

bool CancellationTokenSource::IsCancellationRequested() const { return _state && _state->Cancelled; }

CancellationToken CancellationTokenSource::Token() const {
    if (!_state) return {};
    return CancellationToken(_state);
}

void CancellationTokenSource::Dispose() { _state.reset(); }

bool CancellationTokenSource::IsDisposed() const { return _state == nullptr; }

void CancellationTokenSource::Reset() { _state = std::make_shared<CancellationToken::State>(); }

}  // namespace Engine
