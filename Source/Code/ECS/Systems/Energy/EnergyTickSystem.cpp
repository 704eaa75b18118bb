/*
 * Adds up frame time and restarts from zero at each tick, dropping the excess.
 */
#include "Code/ECS/Systems/Energy/EnergyTickSystem.h"

#include "Engine/Core/Time.h"

void EnergyTickSystem::Init(Engine::Ecs::Systems&) { _accumulator = 0.0f; }

void EnergyTickSystem::Run(Engine::Ecs::Systems&) {
    _accumulator += Engine::Time::DeltaTime();
    if (_accumulator >= Tick) _accumulator = 0.0f;
}
