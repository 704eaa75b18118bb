#pragma once
#include "Engine/Core/MathUtil.h"

namespace Engine {

class Collider;
class Transform;

// What a ray or sphere cast hit. For a sphere cast, Point is the contact on the
// collider's surface and Distance is how far the sphere's centre travelled.
struct RaycastHit {
    Vec3 Point{0.0f};
    Vec3 Normal{0.0f};  // unit, pointing out of the collider at Point
    float Distance = 0.0f;
    Engine::Collider* Collider = nullptr;
    Engine::Transform* transform = nullptr;  // the hit collider's transform
};

}  // namespace Engine
