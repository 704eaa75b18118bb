/*
 * Builds a move request, taking over the passed object reference; EntityId is no parameter and
 * starts at -1.
 */
#include "Code/Data/MoveRequest.h"

#include <utility>

MoveRequest::MoveRequest(Engine::Ref<Engine::SceneObject> targetObject, const Engine::Vec3& worldPosition,
                         int targetCellIndex, const Engine::Vec3& oldWorldPosition)
    : TargetObject(std::move(targetObject)),
      WorldPosition(worldPosition),
      TargetCellIndex(targetCellIndex),
      OldWorldPosition(oldWorldPosition) {}
