#pragma once
#include "Engine/Core/Component.h"

namespace Engine {

class Runtime;

// A component with an enabled flag and lifecycle steps, called by the runtime:
//   OnCreate    once, the first time the object is active in the hierarchy
//   OnEnable    each time it becomes enabled and active in the hierarchy
//   OnDisable   each time that ends (also right before OnDestroy)
//   OnStart     once, before the first OnUpdate
//   OnUpdate / OnLateUpdate   every frame while enabled and active
//   OnTriggerEnter            when a kinematic trigger touches another collider
//   OnDestroy   when the behaviour or its object is destroyed (only if it was created)
class Behaviour : public Component {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return _created; }
    bool IsStarted() const { return _started; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnTriggerEnter(Component* /*other collider*/) {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Runtime;
    friend class Lifecycle;
    friend class PhysicsWorld;
    bool _enabled = true;
    bool _created = false;
    bool _enabledNotified = false;  // OnEnable ran without a matching OnDisable yet
    bool _started = false;
    bool _startQueued = false;
};

}  // namespace Engine
