/*
 * Damage and refills change one count and push it outward in a fixed order: the session copy, then
 * the label, and at zero the analytics report and the GameOver request. The session gets its
 * starting health and transform only if injection has run before creation.
 */
#include "Code/Views/SurvivorsHealth.h"

#include <algorithm>

#include "Code/Data/GameEvents.h"
#include "Code/Data/SessionData.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Engine/Core/Format.h"
#include "Engine/Di/Injector.h"
#include "Engine/Platform/IAnalytics.h"
#include "Engine/Platform/PlatformServices.h"

void SurvivorsHealth::InjectFields(Engine::Injector& in) {
    in(_session)(_events);
    in.Optional(_gameUI);
}

void SurvivorsHealth::OnCreate() {
    _current = std::max(_maxHealth, 1);
    if (_session) {
        _session->SurvivorsHealth = _current;
        _session->SurvivorsTransform = &GetTransform();
    }
}

void SurvivorsHealth::ApplyDamage(int amount, Engine::Vec3 /*bulletDirection*/) {
    // Once the count is zero, further hits stop here, so the defeat below is not raised again
    // until RestoreToFull refills it.
    if (_current <= 0) return;
    // A negative amount counts as 0 and cannot heal; with 3 left, a hit of 5 gives 0, not -2.
    _current = std::max(_current - std::max(amount, 0), 0);
    if (_session) _session->SurvivorsHealth = _current;
    // Before the game-over request, so the defeat window opens over the final value.
    ShowHealth();
    if (_current > 0) return;
    if (auto* analytics = Engine::PlatformServices::Analytics())
        analytics->LevelFinished(_session ? _session->LocationNLevelString : std::string(), false, 0);
    if (_events) _events->PhaseRequested.Invoke(GamePhase::GameOver);
}

void SurvivorsHealth::RestoreToFull() {
    _current = std::max(_maxHealth, 1);
    if (_session) _session->SurvivorsHealth = _current;
    ShowHealth();
}

void SurvivorsHealth::ShowHealth() {
    if (!_gameUI || !_gameUI->GameContainerUI || !_gameUI->GameContainerUI->SurvivorsHealth) return;
    _gameUI->GameContainerUI->SurvivorsHealth->SetText(Engine::ToPlainInt(_current));
}
