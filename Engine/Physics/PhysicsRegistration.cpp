/*
 * Registers the physics components with the registry it is given, by type alone, so a further
 * component type needs its own line here.
 */
#include "Engine/Physics/PhysicsRegistration.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/KinematicBody.h"

namespace Engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<KinematicBody>();
}

}  // namespace Engine
