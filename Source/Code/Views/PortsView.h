#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"

// The connection stubs on the four sides of an energy item. Only the port
// system sets which are shown.
class PortsView : public Engine::Behaviour {
    ENGINE_COMPONENT(PortsView)
public:
    Engine::Ref<Engine::SceneObject> Up;     // world +Z
    Engine::Ref<Engine::SceneObject> Right;  // world +X
    Engine::Ref<Engine::SceneObject> Down;
    Engine::Ref<Engine::SceneObject> Left;

    void Describe(Engine::Fields& f) override { f("Up", Up)("Right", Right)("Down", Down)("Left", Left); }

    // Shows the stubs of the set Direction4 bits and hides the others; an unchanged
    // mask touches nothing.
    void ApplyMask(int mask);
    int LastMask() const { return _lastMask; }

protected:
    void OnCreate() override;

private:
    int _lastMask = -999;
};
