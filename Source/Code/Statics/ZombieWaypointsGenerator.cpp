/*
 * Builds a climbing path from the ground to targetY plus one last point. A first ray from the
 * spawn side finds the wall and its normal, then one ray per height goes back along that normal,
 * so the points follow a wall that is not flat. For steps of 0 or more both branches lead to steps
 * + 3 points.
 */
#include "Code/Statics/ZombieWaypointsGenerator.h"

#include <algorithm>

#include "Engine/Core/Transform.h"
#include "Engine/Physics/Physics.h"

namespace M = Engine::Math;
using Engine::Vec3;

std::vector<Vec3> ZombieWaypointsGenerator::GenerateWallWaypointsByRaycast(
    const Engine::Transform& building, int buildingMask, float groundY, const Vec3& spawnPos, float targetY,
    int steps, float wallProbe, float wallOffset, Vec3& inward, Vec3& outwardNormal) {
    std::vector<Vec3> points;
    points.reserve(static_cast<std::size_t>(std::max(steps, 0) + 3));

    Vec3 d = M::Flat(building.Position() - spawnPos);
    // A spawn point almost at the building's position gives no usable direction to normalise.
    if (M::SqrLength(d) < 1e-6f) d = building.Forward();
    d = M::Normalized(d);
    const Vec3 start = spawnPos + d * wallProbe;
    // Ground 0, target 3 and 5 steps give a spacing of 0.5: points at 0.5 to 2.5, then the target
    // at 3. The floor of 0.01 keeps the spacing positive when the target is not above the ground.
    const float h = std::max((targetY - groundY) / static_cast<float>(steps + 1), 0.01f);

    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(start + Vec3(0.0f, 0.1f, 0.0f), d, hit, 4.0f * wallProbe + 10.0f, buildingMask)) {
        outwardNormal = hit.Normal;
        inward = -M::Normalized(hit.Normal);
        const Vec3 n = M::Normalized(hit.Normal);
        Vec3 foot = hit.Point + n * wallOffset;
        foot.y = groundY;
        points.push_back(foot);
        auto wallPointAt = [&](float y) {
            const Vec3 outside(hit.Point.x + n.x * wallProbe, y, hit.Point.z + n.z * wallProbe);
            Engine::RaycastHit back;
            if (Engine::Physics::Raycast(outside, -n, back, 2.0f * wallProbe + 1.0f, buildingMask))
                return back.Point + n * wallOffset;
            // Where the wall has a gap or ends below this height, the point stays straight above
            // the foot.
            return Vec3(foot.x, y, foot.z);
        };
        for (int i = 1; i <= steps; ++i) points.push_back(wallPointAt(groundY + static_cast<float>(i) * h));
        points.push_back(wallPointAt(targetY));
    } else {
        outwardNormal = d;
        inward = -d;
        points.emplace_back(start.x, groundY, start.z);
        for (int i = 1; i <= steps; ++i) points.emplace_back(start.x, groundY + static_cast<float>(i) * h, start.z);
        points.emplace_back(start.x, targetY, start.z);
    }
    points.push_back(points.back() + inward * 0.45f);
    return points;
}
