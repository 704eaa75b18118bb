/*
 * Registers the surface and agent component types with the registry it is given, keeping no state
 * of its own.
 */
#include "Engine/Navigation/NavigationRegistration.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Navigation/NavMeshAgent.h"

namespace Engine {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    registry.Register<NavMeshSurface>();
    registry.Register<NavMeshAgent>();
}

}  // namespace Engine
