#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/CachedComponent.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"

namespace Engine {

class Camera;
class VirtualCamera;

// Sits on the main camera and poses it from the live virtual camera once per
// frame, after the late updates (the camera-brain stage), so every pointer ray
// of the next frame uses that pose. A change of live camera blends from the
// pose the camera had to the new camera's pose over `_blendTime` seconds of game
// time (ease in and out); the first live camera is taken at once. With no live
// camera the main camera keeps its pose.
class CameraBrain : public Behaviour {
    ENGINE_COMPONENT(CameraBrain)
public:
    void Describe(Fields& f) override { f("_blendTime", _blendTime); }

    float BlendTime() const { return _blendTime; }
    void SetBlendTime(float seconds) { _blendTime = seconds; }
    VirtualCamera* ActiveCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blending; }

    // Chooses the live camera and poses the main camera; the frame's stage calls it.
    void ManualUpdate(float dt);
    // The live choice among the enabled virtual cameras; null when none.
    static VirtualCamera* ChooseLive();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _blendTime = 0.6f;
    CachedComponent<Camera> _camera;
    Ref<VirtualCamera> _active;
    bool _blending = false;
    float _blendElapsed = 0.0f;
    Vec3 _fromPosition{0.0f};
    Quat _fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _fromFov = 60.0f;
    EventHandle _hook;
};

}  // namespace Engine
