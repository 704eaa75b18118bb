/*
 * Subscribes to the phase request event for the system's lifetime and writes each accepted request
 * into the session.
 */
#include "Code/ECS/Systems/StartCombatBridgeSystem.h"

#include "Code/Data/GameEvents.h"
#include "Code/Data/SessionData.h"
#include "Engine/Di/Injector.h"

void StartCombatBridgeSystem::InjectFields(Engine::Injector& in) { in(_events)(_session); }

void StartCombatBridgeSystem::Init(Engine::Ecs::Systems&) {
    if (!_events) return;
    _handler = _events->PhaseRequested.Add([this](GamePhase next) { OnPhaseRequested(next); });
}

// The handler captures this, so it has to be removed before the system is gone.
void StartCombatBridgeSystem::Destroy(Engine::Ecs::Systems&) {
    if (!_events) return;
    _events->PhaseRequested.Remove(_handler);
    _handler = {};
}

void StartCombatBridgeSystem::OnPhaseRequested(GamePhase next) {
    if (!_session) return;
    if (next == GamePhase::GameOver) {
        _session->Phase = GamePhase::GameOver;
        return;
    }
    if (_session->Phase == GamePhase::GameOver) return;
    _session->Phase = next;
    // Each combat starts with the zombie flag cleared, even when Combat was already the phase.
    if (next == GamePhase::Combat) _session->HadZombiesThisWave = false;
}
