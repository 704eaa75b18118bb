#pragma once

namespace Engine {

class ComponentRegistry;

// The physics components content files may name: the three colliders and
// KinematicBody.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Engine
