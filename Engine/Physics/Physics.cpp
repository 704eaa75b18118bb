/*
 * Static shorthands that look up the current PhysicsWorld on every call and pass the query on to
 * it, keeping no state of their own. Overloads taking an origin and a direction first pack them
 * into a Ray, then go through the matching Ray overload, so the check for a missing world sits in
 * the Ray and overlap functions. ClosestPoint alone bypasses the world.
 */
#include "Engine/Physics/Physics.h"

#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsWorld.h"

namespace Engine {

namespace {
// Keeps the caller's direction as given: the Ray constructor would normalise it,
// but a zero direction must stay zero so that it hits nothing.
Ray MakeRay(const Vec3& origin, const Vec3& direction) {
    Ray ray;
    ray.Origin = origin;
    // The world's cast normalises a direction that is not unit length, so distances stay in world
    // units: (0, 0, -5) with a maxDistance of 10 reaches 10 units, not 50.
    ray.Direction = direction;
    return ray;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask, bool includeTriggers) {
    auto* world = PhysicsWorld::Current();
    // On a miss `hit` keeps its old contents, since the world writes it only after finding
    // something.
    return world && world->Raycast(ray, maxDistance, hit, layerMask, includeTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool includeTriggers) {
    // Putting the distance before the hit selects the overload above; in this function's own order
    // the call would recurse forever.
    return Raycast(ray, maxDistance, hit, layerMask, includeTriggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      bool includeTriggers) {
    return Raycast(MakeRay(origin, direction), maxDistance, hit, layerMask, includeTriggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      bool includeTriggers) {
    // The search still runs to the nearest hit, so this costs as much as asking for the hit.
    RaycastHit ignored;
    return Raycast(MakeRay(origin, direction), maxDistance, ignored, layerMask, includeTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers) {
    auto* world = PhysicsWorld::Current();
    return world ? world->RaycastAll(ray, maxDistance, layerMask, includeTriggers) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                            bool includeTriggers) {
    return RaycastAll(MakeRay(origin, direction), maxDistance, layerMask, includeTriggers);
}

std::size_t Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, int layerMask,
                                bool includeTriggers) {
    auto* world = PhysicsWorld::Current();
    if (!world) {
        // Hits from an earlier call must not survive in a reused buffer.
        hits.clear();
        return 0;
    }
    return world->RaycastAll(ray, maxDistance, hits, layerMask, includeTriggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         bool includeTriggers) {
    auto* world = PhysicsWorld::Current();
    // A radius of 0 acts as a plain raycast; a negative one hits nothing.
    return world && world->SphereCast(ray, radius, maxDistance, hit, layerMask, includeTriggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, bool includeTriggers) {
    return SphereCast(MakeRay(origin, direction), radius, hit, maxDistance, layerMask, includeTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask, bool includeTriggers) {
    auto* world = PhysicsWorld::Current();
    return world ? world->OverlapSphere(center, radius, layerMask, includeTriggers) : std::vector<Collider*>{};
}

std::size_t Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& colliders, int layerMask,
                                   bool includeTriggers) {
    auto* world = PhysicsWorld::Current();
    if (!world) {
        colliders.clear();
        return 0;
    }
    // The buffer receives plain pointers, which do not keep their colliders alive.
    return world->OverlapSphere(center, radius, colliders, layerMask, includeTriggers);
}

Vec3 Physics::ClosestPoint(const Collider& collider, const Vec3& point) { return collider.ClosestPoint(point); }

}  // namespace Engine
