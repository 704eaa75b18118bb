#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"

namespace Engine {

// One axis of a camera rig: a value and the range it is kept in. With wrap the
// value runs on round the range (a heading past 180 comes back at -180);
// without it the value stops at the ends.
struct CameraAxis {
    float Value = 0.0f;
    float Min = -180.0f;
    float Max = 180.0f;
    bool Wrap = true;

    // The value brought into the range by the axis's own rule.
    void Validate();
};

// The body of a virtual camera that circles its follow target: at `_radius`
// from it on the ground plane and `_height` above it, at the heading axis's
// angle (0 puts the camera on the target's -Z side, a positive heading turns it
// towards +X like a positive yaw). Damping eases the camera towards that
// point with the given time constant in seconds; 0 follows at once.
class OrbitalFollow : public Behaviour {
    ENGINE_COMPONENT(OrbitalFollow)
public:
    void Describe(Fields& f) override {
        f("_radius", _radius)("_height", _height)("_damping", _damping)("_heading", _heading.Value)(
            "_headingMin", _heading.Min)("_headingMax", _heading.Max)("_headingWrap", _heading.Wrap);
    }

    CameraAxis& HeadingAxis() { return _heading; }
    const CameraAxis& HeadingAxis() const { return _heading; }
    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }
    float Height() const { return _height; }
    void SetHeight(float h) { _height = h; }
    float Damping() const { return _damping; }
    void SetDamping(float seconds) { _damping = seconds; }

    // Where the camera goes around `target` this frame; validates the heading first.
    Vec3 PositionAround(const Vec3& target, float dt);
    // The point on the orbit at the current heading, without damping.
    Vec3 OrbitPoint(const Vec3& target) const;

private:
    float _radius = 12.0f;
    float _height = 8.0f;
    float _damping = 0.0f;
    CameraAxis _heading;
    bool _hasLast = false;
    Vec3 _last{0.0f};
};

}  // namespace Engine
