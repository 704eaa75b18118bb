/*
 * Answers a token's queries from the state it shares with its source; without a state both are
 * false.
 */
#include "Engine/Tasks/CancellationToken.h"

#include <utility>

namespace Engine {

CancellationToken::CancellationToken(std::shared_ptr<const State> state) : _state(std::move(state)) {}

bool CancellationToken::IsCancellationRequested() const { return _state && _state->Cancelled; }

bool CancellationToken::CanBeCancelled() const { return _state != nullptr; }

}  // namespace Engine
