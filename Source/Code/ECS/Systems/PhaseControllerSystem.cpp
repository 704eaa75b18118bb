/*
 * Runs a small state machine on one phase component, driven by tag entities. Init caches the pools
 * and filters and makes sure a phase entity exists; Run then handles game start, combat start,
 * wave completion and return to menu in that fixed order, draining each kind of tag after it is
 * handled. Because the order follows the normal course of play, tags of several kinds present
 * together can carry the phase through several steps in one run. GameOver is only tested here,
 * never set.
 */
#include "Code/ECS/Systems/PhaseControllerSystem.h"

#include <vector>

#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/GamePhase/GamePhaseComponent.h"
#include "Code/ECS/Components/GamePhase/ReturnToMenuRequestTagComponent.h"
#include "Code/ECS/Components/GamePhase/StartCombatRequestTagComponent.h"
#include "Code/ECS/Components/GamePhase/StartGameFromMenuRequestTagComponent.h"
#include "Code/ECS/Components/GamePhase/WaveCompletedEventTagComponent.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

void PhaseControllerSystem::InjectFields(Engine::Injector& in) { in(_session); }

void PhaseControllerSystem::Init(Engine::Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    _phasePool = &_world->GetPool<GamePhaseComponent>();
    _startCombatPool = &_world->GetPool<StartCombatRequestTagComponent>();
    _waveCompletedPool = &_world->GetPool<WaveCompletedEventTagComponent>();
    _startGamePool = &_world->GetPool<StartGameFromMenuRequestTagComponent>();
    _returnToMenuPool = &_world->GetPool<ReturnToMenuRequestTagComponent>();
    _phaseFilter = &_world->Filter<GamePhaseComponent>().End(512);
    _startCombatFilter = &_world->Filter<StartCombatRequestTagComponent>().End(512);
    _waveCompletedFilter = &_world->Filter<WaveCompletedEventTagComponent>().End(512);
    _startGameFilter = &_world->Filter<StartGameFromMenuRequestTagComponent>().End(512);
    _returnToMenuFilter = &_world->Filter<ReturnToMenuRequestTagComponent>().End(512);

    // An existing phase entity is kept with its values; only an empty world gets a new one,
    // starting in the menu.
    if (_phaseFilter->IsEmpty()) {
        int e = _world->NewEntity();
        auto& phase = _phasePool->Add(e);
        phase.Value = GamePhase::Menu;
        phase.CurrentWaveIndex = 0;
        phase.TotalWaves = SessionTotalWaves(0);
        phase.HadZombiesThisWave = false;
    }
}

int PhaseControllerSystem::SessionTotalWaves(int fallback) const { return _session ? _session->TotalWaves : fallback; }

// Consumes the tags so that they act in one run only. The ids are copied first because deleting
// changes the filter being walked. The entity goes along with its tag, so a tag must not sit on an
// entity that has to survive, such as the phase entity.
template <class Tag>
void PhaseControllerSystem::Drain(Engine::Ecs::Filter& filter, Engine::Ecs::Pool<Tag>& pool) {
    std::vector<int> tags;
    for (int e : filter) tags.push_back(e);
    for (int e : tags) {
        pool.Del(e);
        // Removing the component may already have ended the entity, hence the check before
        // deleting it.
        if (_world->IsAlive(e)) _world->DelEntity(e);
    }
}

void PhaseControllerSystem::Run(Engine::Ecs::Systems&) {
    if (!_phaseFilter || _phaseFilter->IsEmpty()) return;
    auto& phase = _phasePool->Get(_phaseFilter->GetFirst());

    // The first tag leaves Menu, so further ones find the condition false; a tag arriving in
    // another phase is drained without effect.
    for (int i = 0; i < _startGameFilter->GetEntitiesCount(); ++i) {
        if (phase.Value == GamePhase::Menu) {
            phase.Value = GamePhase::Build;
            phase.CurrentWaveIndex = 0;
            phase.TotalWaves = SessionTotalWaves(0);
            phase.HadZombiesThisWave = false;
        }
    }
    Drain(*_startGameFilter, *_startGamePool);

    for (int i = 0; i < _startCombatFilter->GetEntitiesCount(); ++i) {
        if (phase.Value == GamePhase::Build) {
            phase.Value = GamePhase::Combat;
            phase.TotalWaves = SessionTotalWaves(phase.TotalWaves);
            phase.HadZombiesThisWave = false;
        }
    }
    Drain(*_startCombatFilter, *_startCombatPool);

    // Several completion tags in one run count as one wave, since the first moves the phase out of
    // Combat.
    for (int i = 0; i < _waveCompletedFilter->GetEntitiesCount(); ++i) {
        if (phase.Value == GamePhase::Combat) {
            phase.CurrentWaveIndex += 1;
            int total = SessionTotalWaves(phase.TotalWaves);
            // With 3 waves the index goes to 1 and 2, each leading back to Build, then to 3, which
            // gives Win. A total of 0 gives Win after the first wave.
            phase.Value = phase.CurrentWaveIndex >= total ? GamePhase::Win : GamePhase::Build;
            phase.HadZombiesThisWave = false;
        }
    }
    Drain(*_waveCompletedFilter, *_waveCompletedPool);

    for (int i = 0; i < _returnToMenuFilter->GetEntitiesCount(); ++i) {
        if (phase.Value == GamePhase::GameOver || phase.Value == GamePhase::Win) {
            phase.Value = GamePhase::Menu;
            phase.CurrentWaveIndex = 0;
            phase.TotalWaves = SessionTotalWaves(0);
            phase.HadZombiesThisWave = false;
        }
    }
    Drain(*_returnToMenuFilter, *_returnToMenuPool);
}
