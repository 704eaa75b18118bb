/*
 * Passes liveness checks and membership changes to the world, whose full definition the header
 * does not include.
 */
#include "Engine/Ecs/PoolBase.h"

#include "Engine/Ecs/World.h"

namespace Engine::Ecs {

bool PoolBase::IsEntityAlive(int entity) const { return _world->IsAlive(entity); }

void PoolBase::NotifyAdded(int entity) { _world->OnComponentAdded(entity, *this); }

void PoolBase::NotifyRemoved(int entity) { _world->OnComponentRemoved(entity, *this); }

}  // namespace Engine::Ecs
