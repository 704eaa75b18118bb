#pragma once
#include <cstddef>
#include <limits>
#include <vector>

#include "Engine/Core/Ray.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/Physics/RaycastHit.h"

namespace Engine {

class Collider;

// Gameplay's shorthands for the queries of the current PhysicsWorld. Without a
// world nothing is hit and nothing overlaps. Trigger colliders are included
// unless asked otherwise; directions need not be unit length (a zero direction
// hits nothing). Result order is PhysicsWorld's.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask = AllLayers,
                        bool includeTriggers = true);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = AllLayers,
                        bool includeTriggers = true);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers, bool includeTriggers = true);
    // Whether anything is hit, when the hit itself does not matter.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        int layerMask = AllLayers, bool includeTriggers = true);

    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity, int layerMask = AllLayers,
                                              bool includeTriggers = true);
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                                              int layerMask = AllLayers, bool includeTriggers = true);
    // The same hits written over the caller's buffer, which keeps its storage. Returns the count.
    static std::size_t RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = Infinity,
                                  int layerMask = AllLayers, bool includeTriggers = true);

    // A sphere of `radius` swept along the ray; the hit point is the contact on
    // the collider and the distance the travel of the sphere's centre.
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
                           int layerMask = AllLayers, bool includeTriggers = true);
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = AllLayers, bool includeTriggers = true);

    // Colliders within `radius` of `center`, nearest first.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = AllLayers,
                                                bool includeTriggers = true);
    // The same colliders written over the caller's buffer. Returns the count.
    static std::size_t OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& colliders,
                                     int layerMask = AllLayers, bool includeTriggers = true);

    // The point of `collider` nearest to `point`; `point` itself when inside.
    static Vec3 ClosestPoint(const Collider& collider, const Vec3& point);
};

}  // namespace Engine
