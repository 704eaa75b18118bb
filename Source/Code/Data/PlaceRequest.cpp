/*
 * Builds a placement request: the preview reference is moved in, while the template stays a bare
 * pointer that must outlive the request.
 */
#include "Code/Data/PlaceRequest.h"

#include <utility>

PlaceRequest::PlaceRequest(PlaceableObjectType objectType, const Engine::Vec3& worldPosition,
                           const Engine::SceneObject* prefab, Engine::Ref<Engine::SceneObject> previewInstance)
    : ObjectType(objectType),
      WorldPosition(worldPosition),
      Prefab(prefab),
      PreviewInstance(std::move(previewInstance)) {}
