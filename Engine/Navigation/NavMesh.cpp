/*
 * Answers mesh position queries by checking the arguments and asking the current world.
 */
#include "Engine/Navigation/NavMesh.h"

#include "Engine/Navigation/NavigationWorld.h"

namespace Engine {

bool NavMesh::SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit();
    NavigationWorld* world = NavigationWorld::Current();
    // The negated comparison also rejects NaN. Mask 1 passes, mask 2 does not.
    if (!world || !(maxDistance >= 0.0f) || (areaMask & (1 << WalkableArea)) == 0) return false;
    return world->FindNearest(source, Vec3(maxDistance), maxDistance, hit);
}

}  // namespace Engine
