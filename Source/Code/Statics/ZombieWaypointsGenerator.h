#pragma once
#include <vector>

#include "Engine/Core/MathUtil.h"

namespace Engine {
class Transform;
}

// Builds a climbing path up the building wall that faces a spawn point, by ray
// casts against the building's layers.
class ZombieWaypointsGenerator {
public:
    // The foot of the wall, `steps` points up it, the point at `targetY` and a
    // last point `inward` over the edge. On a miss the path goes straight up
    // from the spawn point moved toward the building.
    static std::vector<Engine::Vec3> GenerateWallWaypointsByRaycast(const Engine::Transform& building,
                                                                    int buildingMask, float groundY,
                                                                    const Engine::Vec3& spawnPos, float targetY,
                                                                    int steps, float wallProbe, float wallOffset,
                                                                    Engine::Vec3& inward,
                                                                    Engine::Vec3& outwardNormal);
};
