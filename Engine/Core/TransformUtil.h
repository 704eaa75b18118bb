#pragma once

namespace Engine {

class Transform;

// Turns the transform about the world's vertical axis to `yawDeg` (world Euler
// angles), keeping its world pitch and roll.
void SetWorldYaw(Transform& transform, float yawDeg);

}  // namespace Engine
