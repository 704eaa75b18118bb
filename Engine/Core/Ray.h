#pragma once
#include "Engine/Core/MathUtil.h"

namespace Engine {

// A half-line from an origin along a unit direction.
struct Ray {
    Vec3 Origin{0.0f};
    Vec3 Direction{0, 0, 1};
    Ray() = default;
    Ray(const Vec3& origin, const Vec3& direction) : Origin(origin), Direction(Math::Normalized(direction)) {}
    Vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace Engine
