#pragma once
#include "Engine/Core/MathUtil.h"

namespace Engine {

class NavMeshSurface;

// The result of a mesh query: the point found on a navigation mesh.
struct NavMeshHit {
    bool Hit = false;
    Vec3 Position{0.0f};
    float Distance = 0.0f;              // from the query's point to Position
    NavMeshSurface* Surface = nullptr;  // the mesh the point lies on
};

}  // namespace Engine
