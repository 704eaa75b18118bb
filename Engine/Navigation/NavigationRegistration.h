#pragma once

namespace Engine {

class ComponentRegistry;

// The navigation components content files may name: NavMeshSurface, NavMeshAgent.
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace Engine
