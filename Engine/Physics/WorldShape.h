#pragma once
#include "Engine/Core/MathUtil.h"

namespace Engine {

// A collider's shape in world space, computed from its transform when asked.
// Two kinds cover every collider: an oriented box, and a "round" shape made of
// every point within Radius of the segment A-B (a sphere when A == B, a capsule
// otherwise).
struct WorldShape {
    enum class Kind { Box, Round };
    Kind Type = Kind::Round;

    // Box
    Vec3 Center{0.0f};
    Quat Rotation{1, 0, 0, 0};
    Vec3 HalfExtents{0.0f};

    // Round
    Vec3 A{0.0f};
    Vec3 B{0.0f};
    float Radius = 0.0f;

    static WorldShape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
        WorldShape s;
        s.Type = Kind::Box;
        s.Center = center;
        s.Rotation = rotation;
        s.HalfExtents = halfExtents;
        return s;
    }
    static WorldShape Capsule(const Vec3& a, const Vec3& b, float radius) {
        WorldShape s;
        s.Type = Kind::Round;
        s.A = a;
        s.B = b;
        s.Radius = radius;
        return s;
    }
    static WorldShape Sphere(const Vec3& center, float radius) { return Capsule(center, center, radius); }
};

}  // namespace Engine
