#pragma once

namespace Engine {

class SceneObject;
class Behaviour;
class Component;

// Calls the behaviours' lifecycle steps as objects become active, inactive or
// destroyed. Each step re-checks that its target still exists and is still in
// the right state, since any step may activate, deactivate or destroy others.
class Lifecycle {
public:
    // `object` has just become active in the hierarchy.
    static void Activate(SceneObject& object);
    // `object` has just become inactive in the hierarchy.
    static void Deactivate(SceneObject& object);
    static void ActivateBehaviour(Behaviour& behaviour);
    static void DeactivateBehaviour(Behaviour& behaviour);
    // Disable steps, then destroy steps, then every handle into the tree reads as missing.
    static void DestroyTree(SceneObject& object);
    static void DestroyComponent(Component& component);
};

}  // namespace Engine
