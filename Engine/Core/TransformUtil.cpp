/*
 * Replaces only the yaw in a transform's world Euler angles by reading, editing and writing them
 * back.
 */
#include "Engine/Core/TransformUtil.h"

#include "Engine/Core/Transform.h"

namespace Engine {

void SetWorldYaw(Transform& transform, float yawDeg) {
    Vec3 euler = transform.EulerAngles();
    euler.y = yawDeg;
    transform.SetEulerAngles(euler);
}

}  // namespace Engine
