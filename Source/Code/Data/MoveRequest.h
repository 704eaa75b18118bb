#pragma once
#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"

// One placed item dropped on another cell, waiting for the move system.
class MoveRequest final {
public:
    Engine::Ref<Engine::SceneObject> TargetObject;
    Engine::Vec3 WorldPosition;     // where it was dropped
    int TargetCellIndex;            // outside the grid: use the cell nearest to WorldPosition
    Engine::Vec3 OldWorldPosition;  // where the drag began
    int EntityId = -1;              // -1: the move system finds the entity from TargetObject

    MoveRequest(Engine::Ref<Engine::SceneObject> targetObject, const Engine::Vec3& worldPosition, int targetCellIndex,
                const Engine::Vec3& oldWorldPosition);
};
