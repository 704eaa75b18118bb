/*
 * Fills a component registry with the engine's own types, so that content can name them. Each call
 * stores a factory under the type's StaticTypeName, and that string is what a "type" member in a
 * content file has to match. HierarchyBuilder later asks the same registry for components by those
 * names, so this has to run before content that uses them is built.
 */
#include "Engine/Content/EngineComponents.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Cameras/Camera.h"
#include "Engine/Cameras/CameraBrain.h"
#include "Engine/Cameras/OrbitalFollow.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Convert/ConvertToEntity.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Core/Transform.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/HorizontalLayoutGroup.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"
#include "Engine/UI/UiMask.h"

namespace Engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    // Every object has its transform already; the name is known so an object's
    // "transform" entry may spell it, and transform subclasses go beside it.
    registry.Register<Transform>();
    // The order of these calls carries no meaning, since the registry is keyed by name. A type
    // listed here must be default-constructible, because its factory is a plain make_unique
    // without arguments.
    registry.Register<ConvertToEntity>();
    registry.Register<Camera>();
    registry.Register<CameraBrain>();
    registry.Register<VirtualCamera>();
    registry.Register<OrbitalFollow>();
    registry.Register<MeshRenderer>();
    registry.Register<SpriteRenderer>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<KinematicBody>();
    registry.Register<NavMeshSurface>();
    registry.Register<NavMeshAgent>();
    // Registering a type does not decide where it may appear: HierarchyBuilder checks with a cast
    // whether it is a transform.
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<UiImage>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<LayoutElement>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<Slider>();
    registry.Register<UiMask>();
}

}  // namespace Engine
