#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"

namespace Engine {

// Marks an object (and the colliders on it and below it that have no nearer
// body) as moving. The world never integrates forces: a body moves only by its
// transform, whatever the flags say, and the world looks for the trigger
// contacts of its colliders each frame. The flags are kept so content and
// gameplay can set and read them.
class KinematicBody : public Component {
    ENGINE_COMPONENT(KinematicBody)
public:
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use) { _useGravity = use; }
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic) { _isKinematic = kinematic; }

    void Describe(Fields& f) override { f("_useGravity", _useGravity)("_isKinematic", _isKinematic); }

protected:
    // Colliders below keep their body: tell them it changed.
    void OnAddedToObject() override { GetTransform().NotifyHierarchyChanged(); }
    void OnRemovingFromObject() override { GetTransform().NotifyHierarchyChanged(); }

private:
    bool _useGravity = false;
    bool _isKinematic = true;
};

}  // namespace Engine
