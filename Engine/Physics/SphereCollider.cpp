/*
 * Turns the local centre and radius into a world sphere; radius 0.5 under scale (-2, 1, 3) becomes
 * 1.5.
 */
#include "Engine/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Transform.h"

namespace Engine {

WorldShape SphereCollider::GetWorldShape() const {
    const Transform& t = GetTransform();
    Vec3 s = glm::abs(t.LossyScale());
    float radius = std::fabs(_radius) * std::max({s.x, s.y, s.z});
    return WorldShape::Sphere(t.TransformPoint(_center), radius);
}

}  // namespace Engine
