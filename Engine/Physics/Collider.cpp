#include "Engine/Physics/Collider.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/ShapeMath.h"

namespace Engine {

namespace {
// Only orders results; never reset, so indices stay unique for the whole run.
std::uint64_t s_nextCreationIndex = 0;
}  // namespace

Collider::Collider() : _creationIndex(++s_nextCreationIndex) {}

Collider::~Collider() {
    // Normally OnDisable has already left the world; an object freed without its
    // lifecycle (a detached hierarchy) must not leave a dangling entry behind.
    if (_world) _world->Unregister(*this);
}

int Collider::Layer() const { return OwnerPtr() ? Owner().Layer() : 0; }

Engine::Bounds Collider::Bounds() const { return ShapeMath::BoundsOf(GetWorldShape()); }

Vec3 Collider::ClosestPoint(const Vec3& world) const { return ShapeMath::ClosestPoint(GetWorldShape(), world); }

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    ShapeMath::CastResult result;
    if (!ShapeMath::Cast(GetWorldShape(), ray.Origin, Math::Normalized(ray.Direction), 0.0f, maxDistance, result))
        return false;
    hit.Point = result.Point;
    hit.Normal = result.Normal;
    hit.Distance = result.Distance;
    hit.Collider = const_cast<Collider*>(this);
    hit.transform = &GetTransform();
    return true;
}

KinematicBody* Collider::AttachedBody() const {
    if (_world && _entry) return _world->AttachedBodyOf(*_entry);
    return OwnerPtr() ? Owner().GetComponentInParent<KinematicBody>() : nullptr;
}

void Collider::DescribeFlags(Fields& f) {
    f("_isTrigger", _isTrigger);
    bool enabled = Enabled();
    f("_enabled", enabled);
    if (enabled != Enabled()) SetEnabled(enabled);
    ShapeChanged();  // fields may have been written
}

void Collider::ShapeChanged() {
    if (_world) _world->ColliderChanged(*this);
}

void Collider::OnEnable() {
    if (auto* world = PhysicsWorld::Current()) world->Register(*this);
}

void Collider::OnDisable() {
    if (_world) _world->Unregister(*this);
}

}  // namespace Engine
