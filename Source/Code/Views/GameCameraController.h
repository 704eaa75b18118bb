#pragma once
#include "Engine/Cameras/OrbitalFollow.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Transform.h"

// Turns the virtual camera on its object into a slow orbit around the
// survivors while that camera is live and following them.
class GameCameraController : public Engine::Behaviour {
    ENGINE_COMPONENT(GameCameraController)
public:
    void Describe(Engine::Fields& f) override { f("speed", speed); }

    // Points the camera at the survivors (follow and look-at); null clears both.
    void SetSurvivors(Engine::Transform* survivors);
    void SetOrbitSpeed(float newSpeed) { speed = newSpeed; }
    float Speed() const { return speed; }

    Engine::VirtualCamera* VirtualCamera() const { return _vcam.Get(); }

    float speed = 10.0f;  // heading degrees per second of game time

protected:
    void OnLateUpdate() override;

private:
    Engine::Ref<Engine::VirtualCamera> _vcam;
    Engine::Ref<Engine::OrbitalFollow> _orbital;
};
