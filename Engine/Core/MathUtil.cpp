/*
 * Vector, rotation and scalar helpers on top of GLM, taking and returning angles in degrees and
 * converting to radians only inside. Directions too short to normalise fall back to a fixed
 * result, such as the identity rotation. Euler and ToEuler share one rotation order, so a change
 * to either needs the matching change in the other.
 */
#include "Engine/Core/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Math {

float Distance(const Vec3& a, const Vec3& b) { return Length(a - b); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = Length(d);
    // Returning target itself avoids overshoot and rounding drift. The zero test guards the
    // division below when maxDelta is negative.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float Angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(SqrLength(a) * SqrLength(b));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would give NaN.
    float c = Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * Rad2Deg;
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float unsignedAngle = Angle(a, b);
    // The axis only chooses the sign: from +Z to +X the cross product is +Y, so the result is 90
    // around +Y and -90 around -Y.
    float s = Dot(axis, Cross(a, b));
    return s < 0 ? -unsignedAngle : unsignedAngle;
}

Quat Identity() { return Quat(1, 0, 0, 0); }

Quat AngleAxis(float deg, const Vec3& axis) {
    Vec3 n = Normalized(axis);
    if (IsNone(n)) return Identity();
    return glm::angleAxis(deg * Deg2Rad, n);
}

Quat Euler(float xDeg, float yDeg, float zDeg) {
    // Applied Z, then X, then Y: q = qy * qx * qz.
    return AngleAxis(yDeg, Up()) * AngleAxis(xDeg, Right()) * AngleAxis(zDeg, Forward());
}
Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }

Vec3 ToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]. Element (row 1, col 2) = -sin(x).
    float sx = -m[2][1];
    sx = Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Past about 89.74 degrees of pitch, cos(x) is so small that the matrix elements read in this
    // branch no longer fix y and z reliably.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Brings angles into [0, 360): -90 becomes 270, while -0.00001 rounds up to 360 and is
    // returned as 0.
    auto wrap = [](float deg) {
        float r = Repeat(deg, 360.0f);
        return r >= 359.9999f ? 0.0f : r;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    if (IsNone(f)) return Identity();
    Vec3 r = Normalized(Cross(up, f));
    // A zero up vector also ends here. The second fallback is needed when f itself lies along Z,
    // since its cross product with Z is zero too.
    if (IsNone(r)) {
        // Forward parallel to up: pick any right axis.
        r = Normalized(Cross(Vec3(0, 0, 1), f));
        if (IsNone(r)) r = Normalized(Cross(Vec3(1, 0, 0), f));
    }
    // Rebuilt from f and r, so the three columns stay perpendicular even when the given up is
    // tilted towards forward.
    Vec3 u = Cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped and the angle
    // never exceeds 180.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    // Differences under roughly 0.16 degrees count as 0, which makes RotateTowards finish exactly
    // on its target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The fraction of the arc allowed: 90 degrees apart with a limit of 30 gives 1/3. The zero
    // check above keeps this division valid.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float LerpF(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Fmod(float x, float m) { return std::fmod(x, m); }

float Repeat(float x, float m) {
    // Using floor makes negatives wrap upwards: -90 with m = 360 gives -90 + 360 = 270, where Fmod
    // gives -90.
    float r = x - std::floor(x / m) * m;
    return Clamp(r, 0.0f, m);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Picks the shorter way round: 350 to 10 gives 20, and 10 to 350 gives 340, then -20. Exactly
    // 180 stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool Approximately(float a, float b) {
    // Relative to the larger magnitude, with a floor of a few of the smallest positive floats.
    const float floor = 8.0f * std::numeric_limits<float>::denorm_min();
    // The comparison is strict, so without the floor two zeros would not count as equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), floor);
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // translate(position) * rotation * scale, written out: the rotation's columns
    // scaled, the position as the last column.
    const Mat4 r = glm::mat4_cast(rotation);
    return Mat4(r[0] * scale.x, r[1] * scale.y, r[2] * scale.z, Vec4(position, 1.0f));
}

}  // namespace Engine::Math
