/*
 * Holds a health count and copies each change into the session when there is one. The hit that
 * brings it to 0 reports a lost level, then requests GameOver. Further hits return early until
 * RestoreToFull is called.
 */
#include "Code/Views/SurvivorsHealth.h"

#include <algorithm>

#include "Code/Data/GameEvents.h"
#include "Code/Data/SessionData.h"
#include "Engine/Di/Injector.h"
#include "Engine/Platform/IAnalytics.h"
#include "Engine/Platform/PlatformServices.h"

void SurvivorsHealth::InjectFields(Engine::Injector& in) { in(_session)(_events); }

void SurvivorsHealth::OnCreate() {
    _current = std::max(_maxHealth, 1);
    if (_session) {
        _session->SurvivorsHealth = _current;
        _session->SurvivorsTransform = &GetTransform();
    }
}

void SurvivorsHealth::ApplyDamage(int amount, Engine::Vec3 /*bulletDirection*/) {
    if (_current <= 0) return;
    // A negative amount counts as 0 and excess damage is cut off: health 2 hit for 5 leaves 0, not
    // -3.
    _current = std::max(_current - std::max(amount, 0), 0);
    if (_session) _session->SurvivorsHealth = _current;
    if (_current > 0) return;
    if (auto* analytics = Engine::PlatformServices::Analytics())
        analytics->LevelFinished(_session ? _session->LocationNLevelString : std::string(), false, 0);
    if (_events) _events->PhaseRequested.Invoke(GamePhase::GameOver);
}

void SurvivorsHealth::RestoreToFull() {
    _current = std::max(_maxHealth, 1);
    if (_session) _session->SurvivorsHealth = _current;
}
