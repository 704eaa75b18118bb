/*
 * Builds boxes from corners and tests them against points and each other.
 */
#include "Engine/Physics/Bounds.h"

namespace Engine {

Bounds Bounds::FromMinMax(const Vec3& min, const Vec3& max) { return Bounds((min + max) * 0.5f, (max - min) * 0.5f); }

bool Bounds::Contains(const Vec3& p) const {
    Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// On each axis the centres may be as far apart as the half sizes together: 1 and 2 reach 3.
bool Bounds::Intersects(const Bounds& o) const {
    Vec3 d = glm::abs(Center - o.Center);
    Vec3 reach = Extents + o.Extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

}  // namespace Engine
