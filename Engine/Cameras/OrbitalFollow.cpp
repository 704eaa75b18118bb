/*
 * Keeps a heading in its range and turns it into a point on the orbit, eased by the position
 * remembered from the last call.
 */
#include "Engine/Cameras/OrbitalFollow.h"

#include <cmath>

namespace Engine {

void CameraAxis::Validate() {
    if (!(Max > Min)) {
        Value = Min;
        return;
    }
    if (Wrap) {
        const float span = Max - Min;
        // Range -180 to 180: 190 gives Repeat(370, 360) = 10, so -170.
        Value = Min + Math::Repeat(Value - Min, span);
        if (Value < Min) Value += span;  // a remainder of exactly -0 or rounding below
    } else {
        Value = Math::Clamp(Value, Min, Max);
    }
}

Vec3 OrbitalFollow::OrbitPoint(const Vec3& target) const {
    const Quat yaw = Math::Euler(0.0f, _heading.Value, 0.0f);
    return target + Math::Rotate(yaw, Vec3(0.0f, _height, -_radius));
}

Vec3 OrbitalFollow::PositionAround(const Vec3& target, float dt) {
    _heading.Validate();
    const Vec3 wanted = OrbitPoint(target);
    if (_damping <= 0.0f || !_hasLast) {
        _last = wanted;
    } else {
        // Exponential, so frame length does not change the pace: damping 0.5 and dt 0.5 close
        // about 63% of the gap.
        const float k = 1.0f - std::exp(-std::max(dt, 0.0f) / _damping);
        _last = _last + (wanted - _last) * k;
    }
    _hasLast = true;
    return _last;
}

}  // namespace Engine
