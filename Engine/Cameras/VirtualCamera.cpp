/*
 * Keeps one list of enabled cameras for the whole process and computes a camera's pose from its
 * body and look-at target.
 */
#include "Engine/Cameras/VirtualCamera.h"

#include <algorithm>

#include "Engine/Cameras/OrbitalFollow.h"
#include "Engine/Core/SceneObject.h"

namespace Engine {

namespace {
// A function-local static is built on first use, so the order of static initialisation does not
// matter.
std::vector<VirtualCamera*>& Registry() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
long long& NextOrder() {
    static long long order = 0;
    return order;
}
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::EnabledCameras() { return Registry(); }

void VirtualCamera::OnEnable() {
    // Enabling again takes a higher number, so a camera switched off and on wins ties of priority.
    _enableOrder = ++NextOrder();
    auto& all = Registry();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    _live = false;
}

OrbitalFollow* VirtualCamera::Orbital() const { return _orbital.Get(Owner()); }

void VirtualCamera::UpdateState(float dt, Vec3& position, Quat& rotation) {
    Transform& own = GetTransform();
    position = own.Position();
    rotation = own.Rotation();
    // Without a body the camera stays where its object stands.
    if (Transform* follow = _follow.Get())
        if (OrbitalFollow* orbit = Orbital()) position = orbit->PositionAround(follow->Position(), dt);
    if (Transform* target = _lookAt.Get()) {
        // Measured from the orbit position set above, so the position must come first. Without a
        // usable direction the object's own rotation stays.
        const Vec3 towards = target->Position() - position;
        if (!Math::IsNone(towards)) rotation = Math::LookRotation(towards);
    }
    own.SetPositionAndRotation(position, rotation);
}

}  // namespace Engine
