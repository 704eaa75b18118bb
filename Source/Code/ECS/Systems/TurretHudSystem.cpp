/*
 * Every frame, in every phase, the energy factors are read once from the pulse runtime and turned
 * into a rate for each turret, which its shooter then displays. Nothing is kept between frames
 * except the filter, the pools and the runtime's entity id found at init. Power and rate both come
 * from TurretRateRule, so a change to that rule reaches the display and the shooting together.
 */
#include "Code/ECS/Systems/TurretHudSystem.h"

#include <algorithm>

#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/EnergyAvailableComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyWaveRuntime.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/TurretComponent.h"
#include "Code/ECS/Systems/TurretRateRule.h"
#include "Code/Views/Turrets/TurretShooterBase.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {
constexpr int FilterCapacity = 512;  // a size hint; filters grow as needed
}

void TurretHudSystem::InjectFields(Engine::Injector& in) { in(_session); }

void TurretHudSystem::Init(Engine::Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    _turretF = &_world->Filter<TurretComponent>().Inc<PlaceableObjectComponent>().End(FilterCapacity);
    _turretP = &_world->GetPool<TurretComponent>();
    _consumerP = &_world->GetPool<EnergyConsumerComponent>();
    _availableP = &_world->GetPool<EnergyAvailableComponent>();
    _rtP = &_world->GetPool<EnergyWaveRuntime>();
    // Looked up only once, so the runtime's entity has to exist before this init. If none is
    // found, the rates are worked out with the rule's defaults, speed 1 and production 0.
    _rtEnt = _world->Filter<EnergyWaveRuntime>().End(FilterCapacity).GetFirst();
}

void TurretHudSystem::Run(Engine::Ecs::Systems&) {
    const EnergyWaveRuntime* runtime = _rtEnt != -1 && _rtP->Has(_rtEnt) ? &_rtP->Get(_rtEnt) : nullptr;
    const TurretRateRule::EnergyFactors energy = TurretRateRule::FromRuntime(runtime);
    const GamePhase phase = _session->Phase;

    for (int entity : *_turretF) {
        TurretShooterBase* shooter = _turretP->Get(entity).Shooter.Get();
        if (!shooter) continue;
        const EnergyConsumerComponent* consumer = _consumerP->Has(entity) ? &_consumerP->Get(entity) : nullptr;
        // A consumer without an available component counts as uncovered.
        const EnergyAvailableComponent* available = _availableP->Has(entity) ? &_availableP->Get(entity) : nullptr;

        // An unpowered turret shows 0, matching the combat system, which skips it before asking
        // for a rate.
        const float rate = TurretRateRule::IsPowered(consumer, available)
                               ? TurretRateRule::Rate(energy, shooter->FireRate(), consumer)
                               : 0.0f;
        const float shown = std::max(rate, 0.0f);

        // The first flag is set for Build and the second for Combat, never both. Other phases
        // still make the call, with rate 0 and both flags off, so that nothing from the previous
        // phase stays on the display.
        if (phase == GamePhase::Build) shooter->UpdateHud(shown, true, false);
        else if (phase == GamePhase::Combat) shooter->UpdateHud(shown, false, true);
        else shooter->UpdateHud(0.0f, false, false);
    }
}
