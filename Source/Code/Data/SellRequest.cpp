/*
 * Builds sell requests; the shorter constructor leaves Type at Turret1, whatever the item really
 * is.
 */
#include "Code/Data/SellRequest.h"

#include <utility>

SellRequest::SellRequest(int entityId, Engine::Ref<Engine::SceneObject> go, PlaceableObjectType type)
    : EntityId(entityId), TargetObject(std::move(go)), Type(type) {}

SellRequest::SellRequest(int entityId, Engine::Ref<Engine::SceneObject> go)
    : EntityId(entityId), TargetObject(std::move(go)) {}
