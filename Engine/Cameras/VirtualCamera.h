#pragma once
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/CachedComponent.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Transform.h"

namespace Engine {

class OrbitalFollow;

// A pose the camera brain may give the main camera. Without a body it is its
// own object's pose; with an orbital-follow body and a follow target it sits on
// the orbit around the target; with a look-at target it faces that target. The
// brain writes the computed pose back into the object, so the object always
// shows where this camera looks from.
//
// Of the enabled virtual cameras the brain makes the one with the highest
// priority live; among equal priorities the one enabled last wins.
class VirtualCamera : public Behaviour {
    ENGINE_COMPONENT(VirtualCamera)
public:
    void Describe(Fields& f) override {
        f("_priority", _priority)("_follow", _follow)("_lookAt", _lookAt)("_fieldOfView", _fieldOfView);
    }

    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = target; }
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt = target; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float deg) { _fieldOfView = deg; }

    // Whether the brain chose this camera at its last pass.
    bool IsLive() const { return _live && IsActiveAndEnabled(); }
    // The orbital-follow body on the same object, or null.
    OrbitalFollow* Orbital() const;

    // Computes this frame's pose (advancing the body's damping by `dt`) and writes it into the object.
    void UpdateState(float dt, Vec3& position, Quat& rotation);

    // Enabled virtual cameras, in the order they were enabled.
    static const std::vector<VirtualCamera*>& EnabledCameras();
    long long EnableOrder() const { return _enableOrder; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraBrain;
    int _priority = 10;
    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    float _fieldOfView = 60.0f;
    bool _live = false;
    long long _enableOrder = 0;
    mutable CachedComponent<OrbitalFollow> _orbital;
};

}  // namespace Engine
