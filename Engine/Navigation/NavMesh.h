#pragma once
#include "Engine/Core/MathUtil.h"
#include "Engine/Navigation/NavMeshHit.h"

namespace Engine {

// Queries over every navigation mesh of the current NavigationWorld (the baked
// surfaces that are enabled in live scenes). Without a world nothing is found.
class NavMesh {
public:
    // Every mesh is of one walkable area, bit 0 of an area mask.
    static constexpr int AllAreas = -1;
    static constexpr int WalkableArea = 0;

    // The point of any mesh nearest to `source` within `maxDistance` (a sphere
    // around it). On a miss `hit` is reset and false is returned.
    static bool SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
};

}  // namespace Engine
