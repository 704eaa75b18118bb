/*
 * Aims a virtual camera at a target and advances its orbital heading each frame, once SetSurvivors
 * has found the camera.
 */
#include "Code/Views/GameCameraController.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"

void GameCameraController::SetSurvivors(Engine::Transform* survivors) {
    // Found once and kept; a failed lookup is tried again on the next call.
    if (!_vcam) {
        _vcam = Owner().GetComponent<Engine::VirtualCamera>();
        _orbital = _vcam ? _vcam->Orbital() : nullptr;
    }
    if (!_vcam) return;
    _vcam->SetFollow(survivors);
    _vcam->SetLookAt(survivors);
}

// After the frame's updates; the rig's own axis settings wrap the heading.
void GameCameraController::OnLateUpdate() {
    if (!_orbital || !_vcam || !_vcam->IsLive() || !_vcam->Follow()) return;
    // At speed 10, a frame of 0.02 seconds adds 0.2 degrees.
    _orbital->HeadingAxis().Value += Engine::Time::DeltaTime() * speed;
}
