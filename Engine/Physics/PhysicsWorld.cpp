#include "Engine/Physics/PhysicsWorld.h"

#include <algorithm>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/LayerTable.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/ShapeMath.h"

namespace Engine {

namespace {
PhysicsWorld* s_current = nullptr;

bool ByCreation(const Collider* a, const Collider* b) { return a->CreationIndex() < b->CreationIndex(); }
}  // namespace

PhysicsWorld::PhysicsWorld() : _previous(s_current) { s_current = this; }

PhysicsWorld::~PhysicsWorld() {
    Detach();
    for (Collider* c : _colliders) c->_world = nullptr;
    _colliders.clear();
    if (s_current == this) s_current = _previous;
}

PhysicsWorld* PhysicsWorld::Current() { return s_current; }

void PhysicsWorld::Attach(Runtime& runtime) {
    Detach();
    _runtime = &runtime;
    _hook = runtime.AddStageHook(FrameStage::Physics, [this] { Step(); });
    for (Collider* c : runtime.FindObjectsOfType<Collider>())
        if (!c->_world && c->IsCreated() && c->IsActiveAndEnabled()) Register(*c);
}

void PhysicsWorld::Detach() {
    if (_runtime) _runtime->RemoveStageHook(FrameStage::Physics, _hook);
    _runtime = nullptr;
    _hook = {};
}

const LayerTable& PhysicsWorld::Layers() const {
    static const LayerTable defaults;
    return _assets ? _assets->Layers() : defaults;
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider._world == this) return;
    if (collider._world) collider._world->Unregister(collider);
    _colliders.insert(std::upper_bound(_colliders.begin(), _colliders.end(), &collider, ByCreation), &collider);
    collider._world = this;
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider._world != this) return;
    collider._world = nullptr;
    auto it = std::lower_bound(_colliders.begin(), _colliders.end(), &collider, ByCreation);
    if (it != _colliders.end() && *it == &collider) _colliders.erase(it);
    // A pair with a side gone ends, so the next overlap raises trigger-enter again.
    const std::uint64_t index = collider.CreationIndex();
    for (auto pair = _contacts.begin(); pair != _contacts.end();) {
        if (pair->first == index || pair->second == index)
            pair = _contacts.erase(pair);
        else
            ++pair;
    }
}

bool PhysicsWorld::Eligible(const Collider& c, int layerMask, bool includeTriggers) const {
    if (!includeTriggers && c.IsTrigger()) return false;
    return LayerMask::Contains(layerMask, c.Layer());
}

void PhysicsWorld::Cast(const Ray& ray, float radius, float maxDistance, int layerMask, bool includeTriggers,
                        std::vector<RaycastHit>& hits, bool firstOnly) const {
    Vec3 direction = Math::Normalized(ray.Direction);
    for (Collider* c : _colliders) {
        if (!Eligible(*c, layerMask, includeTriggers)) continue;
        ShapeMath::CastResult result;
        if (!ShapeMath::Cast(c->GetWorldShape(), ray.Origin, direction, radius, maxDistance, result)) continue;
        // Colliders come in creation order, so a strict comparison keeps the older one on a tie.
        if (firstOnly && !hits.empty() && !(result.Distance < hits.front().Distance)) continue;
        RaycastHit hit;
        hit.Point = result.Point;
        hit.Normal = result.Normal;
        hit.Distance = result.Distance;
        hit.Collider = c;
        hit.transform = &c->GetTransform();
        if (firstOnly)
            hits.assign(1, hit);
        else
            hits.push_back(hit);
    }
    if (!firstOnly)
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask,
                           bool includeTriggers) const {
    std::vector<RaycastHit> hits;
    Cast(ray, 0.0f, maxDistance, layerMask, includeTriggers, hits, true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 bool includeTriggers) const {
    std::vector<RaycastHit> hits;
    Cast(ray, 0.0f, maxDistance, layerMask, includeTriggers, hits, false);
    return hits;
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, RaycastHit& hit, int layerMask,
                              bool includeTriggers) const {
    if (radius < 0.0f) return false;
    std::vector<RaycastHit> hits;
    Cast(ray, radius, maxDistance, layerMask, includeTriggers, hits, true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                   bool includeTriggers) const {
    std::vector<std::pair<float, Collider*>> found;
    if (radius < 0.0f) return {};
    for (Collider* c : _colliders) {
        if (!Eligible(*c, layerMask, includeTriggers)) continue;
        float sqrDistance = Math::SqrLength(ShapeMath::ClosestPoint(c->GetWorldShape(), center) - center);
        if (sqrDistance <= radius * radius) found.emplace_back(sqrDistance, c);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

void PhysicsWorld::Step() {
    // Colliders enabled by trigger handlers join this world.
    PhysicsWorld* previous = s_current;
    s_current = this;

    struct Entry {
        Collider* Self;
        KinematicBody* Body;
        WorldShape Shape;
        Bounds Box;
    };
    std::vector<Entry> entries;
    entries.reserve(_colliders.size());
    for (Collider* c : _colliders) {
        WorldShape shape = c->GetWorldShape();
        entries.push_back({c, c->AttachedBody(), shape, ShapeMath::BoundsOf(shape)});
    }

    std::set<PairKey> now;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& mover = entries[i];
        if (!mover.Body) continue;
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const Entry& other = entries[j];
            if (j == i || other.Body == mover.Body) continue;
            if (!mover.Self->IsTrigger() && !other.Self->IsTrigger()) continue;
            std::uint64_t a = mover.Self->CreationIndex(), b = other.Self->CreationIndex();
            PairKey key = a < b ? PairKey{a, b} : PairKey{b, a};
            if (now.count(key)) continue;  // both sides move: already found from the other one
            if (!mover.Box.Intersects(other.Box) || !ShapeMath::Overlap(mover.Shape, other.Shape)) continue;
            now.insert(key);
            if (!_contacts.count(key)) entered.emplace_back(mover.Self, other.Self);
        }
    }
    _contacts = std::move(now);

    // Handlers may disable or destroy colliders. A pair whose side left the world
    // before its turn is not raised; once raised, both sides hear of it unless
    // one was destroyed meanwhile.
    for (auto& [mover, other] : entered) {
        if (!mover || !other || mover->_world != this || other->_world != this) continue;
        Notify(*mover, *other);
        if (!mover || !other) continue;
        Notify(*other, *mover);
    }

    s_current = previous;
}

void PhysicsWorld::Notify(Collider& side, Collider& other) {
    Ref<Collider> otherAlive(&other);
    std::vector<Ref<SceneObject>> objects{Ref<SceneObject>(&side.Owner())};
    if (KinematicBody* body = side.AttachedBody(); body && &body->Owner() != &side.Owner())
        objects.emplace_back(&body->Owner());
    for (auto& object : objects) {
        if (!object) continue;
        std::vector<Ref<Behaviour>> behaviours;
        for (auto& c : object->Components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
        for (auto& b : behaviours) {
            if (!otherAlive) return;
            if (b && b->IsActiveAndEnabled()) b->OnTriggerEnter(&other);
        }
    }
}

}  // namespace Engine
