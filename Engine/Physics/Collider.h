#pragma once
#include <cstdint>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Ray.h"
#include "Engine/Physics/Bounds.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Physics/WorldShape.h"

namespace Engine {

class KinematicBody;
class PhysicsWorld;
struct PhysicsEntry;

// A shape the physics queries can find. Its world shape follows the object's
// transform (position, rotation and lossy scale); the world computes it again
// when the transform or the shape's own values change, before the next query, so
// queries see poses set earlier in the same frame. Its layer is its object's.
//
// A collider takes part in the world's queries and contacts while it is enabled
// and its object is active in a live scene: it joins the current PhysicsWorld on
// enable and leaves on disable (also before destroy). Colliders on templates are
// never live, so they never join.
//
// The serialized "_enabled" is the behaviour's own enabled flag (the component
// entry's "enabled" member sets the same flag).
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    Vec3 Center() const { return _center; }  // local to the object
    void SetCenter(const Vec3& center) {
        _center = center;
        ShapeChanged();
    }
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger) {
        _isTrigger = trigger;
        ShapeChanged();
    }
    int Layer() const;

    // The shape in world space now.
    virtual WorldShape GetWorldShape() const = 0;

    // Shape queries on this collider alone: they ignore its layer, its trigger
    // flag and whether it is enabled.
    Engine::Bounds Bounds() const;
    // The nearest point of the collider to `world`; `world` itself when inside.
    Vec3 ClosestPoint(const Vec3& world) const;
    // The ray's first contact within maxDistance. A ray starting inside misses.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

    // The nearest kinematic body on this object or its parents, or null. Kept by
    // the world while registered (refreshed on reparent or when a body is added
    // or removed above), looked up otherwise.
    KinematicBody* AttachedBody() const;

    // The world this collider has joined, or null.
    PhysicsWorld* World() const { return _world; }
    // Creation order of colliders, used to break ties in query results.
    std::uint64_t CreationIndex() const { return _creationIndex; }

protected:
    // The trigger and enabled flags, after each shape's own fields.
    void DescribeFlags(Fields& f);
    // Shape values or the trigger flag changed: the world computes the shape again.
    void ShapeChanged();
    void OnEnable() final;
    void OnDisable() final;

    Vec3 _center{0.0f};
    bool _isTrigger = false;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
    PhysicsEntry* _entry = nullptr;
    std::uint64_t _creationIndex = 0;
};

}  // namespace Engine
