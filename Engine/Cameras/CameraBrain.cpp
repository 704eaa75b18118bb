/*
 * Poses the main camera from a stage hook that is added in OnEnable and removed in OnDisable. Each
 * pass picks a live camera, lets it compute its pose, mixes that with a stored start pose while a
 * blend runs, and writes the result to this object's transform and the camera's field of view. The
 * blend fields carry over from one pass to the next.
 */
#include "Engine/Cameras/CameraBrain.h"

#include "Engine/Cameras/Camera.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"

namespace Engine {

void CameraBrain::OnEnable() {
    if (auto* runtime = Runtime::Current())
        _hook = runtime->AddStageHook(FrameStage::CameraBrain, [this] { ManualUpdate(Time::DeltaTime()); });
}

void CameraBrain::OnDisable() {
    if (auto* runtime = Runtime::Current()) runtime->RemoveStageHook(FrameStage::CameraBrain, _hook);
    _hook = {};
}

VirtualCamera* CameraBrain::ChooseLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* cam : VirtualCamera::EnabledCameras()) {
        if (!cam->IsActiveAndEnabled()) continue;
        // Two cameras of priority 10 with enable orders 3 and 5: the one with 5 wins, wherever it
        // stands in the list.
        if (!best || cam->Priority() > best->Priority() ||
            (cam->Priority() == best->Priority() && cam->EnableOrder() > best->EnableOrder()))
            best = cam;
    }
    return best;
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* live = ChooseLive();
    for (VirtualCamera* cam : VirtualCamera::EnabledCameras()) cam->_live = cam == live;
    Camera* camera = _camera.Get(Owner());
    Transform& pose = GetTransform();
    if (live != _active.Get()) {
        // Blend only from a camera that was live: the very first choice is a cut.
        _blending = _active.Get() != nullptr && live && _blendTime > 0.0f;
        // A change in mid-blend starts again from the pose reached so far. With nothing live,
        // _active becomes null, so the next choice is a cut.
        _blendElapsed = 0.0f;
        _fromPosition = pose.Position();
        _fromRotation = pose.Rotation();
        _fromFov = camera ? camera->FieldOfView() : 60.0f;
        _active = live;
    }
    if (!live) return;
    Vec3 position;
    Quat rotation;
    live->UpdateState(dt, position, rotation);
    float fov = live->FieldOfView();
    if (_blending) {
        _blendElapsed += dt;
        const float t = Math::Clamp01(_blendElapsed / _blendTime);
        // At 0.15 s of 0.6 s, t is 0.25 and k about 0.156.
        const float k = t * t * (3.0f - 2.0f * t);
        position = _fromPosition + (position - _fromPosition) * k;
        rotation = Math::Slerp(_fromRotation, rotation, k);
        fov = Math::LerpF(_fromFov, fov, k);
        if (t >= 1.0f) _blending = false;
    }
    pose.SetPositionAndRotation(position, rotation);
    if (camera) camera->SetFieldOfView(fov);
}

}  // namespace Engine
