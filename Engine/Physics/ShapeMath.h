#pragma once
#include "Engine/Core/MathUtil.h"
#include "Engine/Physics/Bounds.h"
#include "Engine/Physics/WorldShape.h"

namespace Engine {

// Exact geometric tests on world shapes. Everything is computed from the shapes
// themselves; nothing is cached.
namespace ShapeMath {

struct CastResult {
    float Distance = 0.0f;  // travel of the ray origin (or the swept sphere's centre)
    Vec3 Point{0.0f};       // contact on the shape's surface
    Vec3 Normal{0.0f};      // out of the shape at Point
};

// Sweeps a sphere of `radius` (0: a plain ray) from `origin` along the unit
// `direction`. Misses when the sphere already overlaps the shape at the start
// (a ray starting inside a shape does not hit it), when nothing is met, or when
// the first contact lies beyond `maxDistance`.
bool Cast(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float radius, float maxDistance,
          CastResult& out);

// The point of the shape nearest to `point`; `point` itself when it lies inside.
Vec3 ClosestPoint(const WorldShape& shape, const Vec3& point);
// Whether `point` lies inside the shape or on its surface.
bool Contains(const WorldShape& shape, const Vec3& point);
// The world axis-aligned box around the shape.
Bounds BoundsOf(const WorldShape& shape);
// Whether two shapes share at least one point (touching counts).
bool Overlap(const WorldShape& a, const WorldShape& b);

Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& point);
// Squared distance between segments p1-q1 and p2-q2.
float SegmentSegmentSqrDistance(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2);

}  // namespace ShapeMath
}  // namespace Engine
