#pragma once
#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"

// One placed item released over the trash zone, waiting for the sell system.
class SellRequest final {
public:
    int EntityId;  // -1: the sell system finds the entity from TargetObject
    Engine::Ref<Engine::SceneObject> TargetObject;
    // Kept for the record only: the sell system trusts the entity's own type.
    PlaceableObjectType Type = PlaceableObjectType::Turret1;

    SellRequest(int entityId, Engine::Ref<Engine::SceneObject> go, PlaceableObjectType type);
    SellRequest(int entityId, Engine::Ref<Engine::SceneObject> go);
};
