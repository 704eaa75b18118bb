/*
 * Turns a box collider's local values into a world shape.
 */
#include "Engine/Physics/BoxCollider.h"

#include "Engine/Core/Transform.h"

namespace Engine {

WorldShape BoxCollider::GetWorldShape() const {
    const Transform& t = GetTransform();
    // The absolute value keeps mirrored sizes positive: size 2 at scale -3 gives half 3.
    Vec3 half = glm::abs(_size * t.LossyScale()) * 0.5f;
    return WorldShape::Box(t.TransformPoint(_center), t.Rotation(), half);
}

}  // namespace Engine
