#pragma once
#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"

// One hand card dropped on a free cell, waiting for the placement system.
class PlaceRequest {
public:
    PlaceableObjectType ObjectType;
    Engine::Vec3 WorldPosition;                        // snapped centre of the target cell
    const Engine::SceneObject* Prefab;                 // the item's board template, owned by the template library
    Engine::Ref<Engine::SceneObject> PreviewInstance;  // the drag preview, destroyed on placement

    PlaceRequest(PlaceableObjectType objectType, const Engine::Vec3& worldPosition, const Engine::SceneObject* prefab,
                 Engine::Ref<Engine::SceneObject> previewInstance);
};
