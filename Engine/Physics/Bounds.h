#pragma once
#include "Engine/Core/MathUtil.h"

namespace Engine {

// An axis-aligned box in world space, by centre and half size. Faces count as
// inside, so boxes that only touch intersect.
struct Bounds {
    Vec3 Center{0.0f};
    Vec3 Extents{0.0f};

    Bounds() = default;
    Bounds(const Vec3& center, const Vec3& extents) : Center(center), Extents(extents) {}
    static Bounds FromMinMax(const Vec3& min, const Vec3& max);

    Vec3 Min() const { return Center - Extents; }
    Vec3 Max() const { return Center + Extents; }
    Vec3 Size() const { return Extents * 2.0f; }
    bool Contains(const Vec3& point) const;
    bool Intersects(const Bounds& other) const;
};

}  // namespace Engine
