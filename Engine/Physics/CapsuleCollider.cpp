/*
 * Turns a capsule collider's local values into a world segment and radius.
 */
#include "Engine/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Transform.h"

namespace Engine {

WorldShape CapsuleCollider::GetWorldShape() const {
    const Transform& t = GetTransform();
    int axis = _direction >= 0 && _direction <= 2 ? _direction : 1;
    Vec3 s = glm::abs(t.LossyScale());
    // The modulo picks the other two axes: for axis 2 they are 0 and 1.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float radius = std::fabs(_radius) * across;
    // Each cap takes one radius off its half: height 2 and radius 0.5 leave 0.5. The clamp at 0
    // makes both ends meet.
    float halfSegment = std::max(std::fabs(_height) * s[axis] * 0.5f - radius, 0.0f);
    Vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    Vec3 worldAxis = t.Rotation() * localAxis;
    Vec3 centre = t.TransformPoint(_center);
    return WorldShape::Capsule(centre - worldAxis * halfSegment, centre + worldAxis * halfSegment, radius);
}

}  // namespace Engine
