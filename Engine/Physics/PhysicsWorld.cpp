#include "Engine/Physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/LayerTable.h"
#include "Engine/Physics/QueryTree.h"
#include "Engine/Physics/ShapeMath.h"

namespace Engine {

namespace {
PhysicsWorld* s_current = nullptr;

bool ByCreation(const Collider* a, const Collider* b) { return a->CreationIndex() < b->CreationIndex(); }

// Tree boxes are a little larger than the shapes, so touching shapes and rays
// grazing a face are always among the candidates; the exact tests decide.
constexpr float TreePadding = 1e-3f;
// How much larger than its collider's box a tree leaf may stay: a little more
// than the margin the tree adds when it moves a leaf.
constexpr float LeafSlack = 0.2f;
// Stages without a change before the tree is rebuilt for a settled scene.
constexpr int SettleStages = 30;

// What the collision tree can hold. It sums and multiplies box extents as it rebuilds
// itself; past about 1e18 those overflow to infinity, a NaN then steers its splits and
// it frees its own nodes twice. A shape is held within this reach whatever it is given
// (scales multiply along a hierarchy, so content bounds alone cannot promise it).
constexpr float ShapeReach = 1e8f;

float Held(float v, float lo) { return std::isnan(v) ? 0.0f : std::clamp(v, lo, ShapeReach); }
Vec3 Held(const Vec3& v, float lo) { return {Held(v.x, lo), Held(v.y, lo), Held(v.z, lo)}; }

WorldShape Held(WorldShape s) {
    s.Center = Held(s.Center, -ShapeReach);
    s.A = Held(s.A, -ShapeReach);
    s.B = Held(s.B, -ShapeReach);
    s.HalfExtents = Held(s.HalfExtents, 0.0f);
    s.Radius = Held(s.Radius, 0.0f);
    const Quat& q = s.Rotation;
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        glm::dot(q, q) < 1e-12f)
        s.Rotation = Quat(1, 0, 0, 0);
    return s;
}

btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

KinematicBody* FindBody(const SceneObject* object) {
    // A body that is being removed is already marked destroyed.
    for (const SceneObject* o = object; o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* body = dynamic_cast<KinematicBody*>(c.get()); body && !body->IsDestroyed()) return body;
    return nullptr;
}

// The smallest distance from the shape's centre to its surface.
float SmallestExtent(const WorldShape& s) {
    if (s.Type == WorldShape::Kind::Box) return std::min({s.HalfExtents.x, s.HalfExtents.y, s.HalfExtents.z});
    return s.Radius;
}

Vec3 CentreOf(const WorldShape& s) { return s.Type == WorldShape::Kind::Box ? s.Center : (s.A + s.B) * 0.5f; }
}  // namespace

// One registered collider: its collision object, its last computed world shape
// and its contacts. It watches the collider's transform to be queued for a sync.
struct PhysicsEntry final : TransformWatcher {
    PhysicsWorld* World = nullptr;
    Collider* Self = nullptr;

    // What the queries read first, together at the front: the trigger flag as of
    // the last sync, the layer as of the world's layers version, the shape as last
    // synced. A query then reads no collider or object.
    int Layer = 0;
    bool Trigger = false;
    WorldShape Current;

    Ref<KinematicBody> Body;
    bool BodyStale = true;

    btCollisionObject Object;
    std::unique_ptr<btConvexShape> Shape;
    WorldShape::Kind ShapeKind = WorldShape::Kind::Round;
    Vec3 ShapeSize{-1.0f};  // half extents, or (radius, segment length, 0)

    WorldShape AtStep;  // at the last physics stage (or when it joined)
    Bounds Box;

    bool Queued = false;  // waits for a sync
    bool Moved = false;   // synced since the last physics stage
    std::vector<PhysicsEntry*> Contacts;

    KinematicBody* BodyNow() const { return Body.Get(); }
    bool InContactWith(const PhysicsEntry* other) const {
        return std::find(Contacts.begin(), Contacts.end(), other) != Contacts.end();
    }
    void OnTransformChanged(Transform&, bool hierarchy) override {
        if (hierarchy) BodyStale = true;
        World->Queue(*this);
    }
};

struct PhysicsWorld::Backend {
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher;
    btDbvtBroadphase Broadphase;
    btCollisionWorld World;

    std::vector<PhysicsEntry*> Pending;  // queued for a sync
    std::vector<PhysicsEntry*> Moved;    // synced since the last stage
    std::vector<PhysicsEntry*> Candidates;
    std::vector<std::pair<float, Collider*>> Found;  // an overlap's colliders with their distances
    std::vector<std::pair<float, const btDbvtNode*>> Walk;  // a nearest-only cast's tree nodes still to visit
    QueryTree Settled;  // the trees packed for nearest casts, while nothing changes
    bool TreeChanged = false;  // a leaf joined, left or moved since the last stage
    bool TreeSettled = true;   // rebuilt since the last change
    int QuietStages = 0;       // stages since the last change
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> Entered;  // (moving side, other side)
    std::vector<std::pair<PhysicsEntry*, PhysicsEntry*>> EnteredEntries;
    std::vector<std::pair<PhysicsEntry*, PhysicsEntry*>> Ended;  // pairs that separated in this stage

    static btDefaultCollisionConstructionInfo Pools() {
        // Only queries run here, never the dispatcher's narrowphase: keep its pools tiny.
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 16;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
        return info;
    }
    Backend() : Configuration(Pools()), Dispatcher(&Configuration), World(&Dispatcher, &Broadphase, &Configuration) {
        // No broadphase pairs are wanted, so moving a box must not look for them in the tree.
        Broadphase.m_deferedcollide = true;
    }
};

namespace {
// Whether two colliders can be in contact at all.
bool PairCountsFor(const PhysicsEntry& a, const PhysicsEntry& b) {
    if (&a == &b) return false;
    KinematicBody* ba = a.BodyNow();
    KinematicBody* bb = b.BodyNow();
    if (!ba && !bb) return false;
    if (ba == bb) return false;
    return a.Self->IsTrigger() || b.Self->IsTrigger();
}

PhysicsEntry* EntryOf(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object ? static_cast<PhysicsEntry*>(object->getUserPointer()) : nullptr;
}

struct CollectBox final : btBroadphaseAabbCallback {
    std::vector<PhysicsEntry*>* Out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        if (auto* e = EntryOf(proxy)) Out->push_back(e);
        return true;
    }
};

// A ray's slabs against the tree's boxes: where it enters a box (grown by the
// cast's radius) within [0, length], or a negative value when it misses the box
// there. A box costs no branch per axis: each axis's near and far faces follow
// from the sign of its direction (with vector instructions, all three axes at
// once, a lane's smaller and larger bound); an axis the ray runs along takes
// SlabInverse's stand-in.
struct RaySlabs {
    RaySlabs(const Vec3& origin, const Vec3& direction, float grow, float length) : Length(length) {
        const Vec3 inverse = SlabInverse(direction);
#if defined(__SSE2__)
        // (lo - grow - origin) and (hi + grow - origin), the fourth lane held at an
        // entry of 0 and an exit beyond any length, also when it is not a number.
        Low = _mm_setr_ps(origin.x + grow, origin.y + grow, origin.z + grow, 0.0f);
        High = _mm_setr_ps(origin.x - grow, origin.y - grow, origin.z - grow, 0.0f);
        Inverse = _mm_setr_ps(inverse[0], inverse[1], inverse[2], 0.0f);
        const float inf = std::numeric_limits<float>::infinity();
        NearFloor = _mm_setr_ps(-inf, -inf, -inf, 0.0f);
        FarFloor = _mm_setr_ps(-inf, -inf, -inf, inf);
#else
        for (int i = 0; i < 3; ++i) {
            Origin[i] = origin[i];
            Inverse[i] = inverse[i];
            Near[i] = inverse[i] < 0.0f ? 1 : 0;
            NearGrow[i] = Near[i] ? grow : -grow;
        }
#endif
    }
    float Enter(const btDbvtVolume& box) const {
#if defined(__SSE2__)
        const __m128 tl = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(box.Mins().m_floats), Low), Inverse);
        const __m128 th = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(box.Maxs().m_floats), High), Inverse);
        // The largest near bound and the smallest far one, over the lanes.
        __m128 n = _mm_max_ps(_mm_min_ps(tl, th), NearFloor);
        __m128 f = _mm_max_ps(_mm_max_ps(tl, th), FarFloor);
        n = _mm_max_ps(n, _mm_shuffle_ps(n, n, _MM_SHUFFLE(1, 0, 3, 2)));
        n = _mm_max_ss(n, _mm_shuffle_ps(n, n, _MM_SHUFFLE(2, 3, 0, 1)));
        f = _mm_min_ps(f, _mm_shuffle_ps(f, f, _MM_SHUFFLE(1, 0, 3, 2)));
        f = _mm_min_ss(f, _mm_shuffle_ps(f, f, _MM_SHUFFLE(2, 3, 0, 1)));
        const float enter = _mm_cvtss_f32(n);
        const float leave = std::min(_mm_cvtss_f32(f), Length);
#else
        const btScalar* faces[2] = {box.Mins().m_floats, box.Maxs().m_floats};
        float enter = 0.0f, leave = Length;
        for (int i = 0; i < 3; ++i) {
            const float a = (faces[Near[i]][i] + NearGrow[i] - Origin[i]) * Inverse[i];
            const float b = (faces[1 - Near[i]][i] - NearGrow[i] - Origin[i]) * Inverse[i];
            enter = enter > a ? enter : a;
            leave = leave < b ? leave : b;
        }
#endif
        return enter <= leave ? enter : -1.0f;
    }

private:
    float Length;
#if defined(__SSE2__)
    __m128 Low, High, Inverse, NearFloor, FarFloor;
#else
    float Origin[3], Inverse[3], NearGrow[3];
    int Near[3];  // 0: the near face is the low one, 1: the high one
#endif
};

struct CollectRay final : btBroadphaseRayCallback {
    std::vector<PhysicsEntry*>* Out = nullptr;
    CollectRay(const Vec3& direction, float length) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0f / direction[i]);
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (auto* e = EntryOf(proxy)) Out->push_back(e);
        return true;
    }
};

}  // namespace

// Collects what a moving collider's sweep meets, keeping every hit. Pairs that do
// not count, or that were in contact when the move began, are left out before any
// narrowphase. A sphere is swept by the exact test here; other shapes by the
// collision world's convex cast.
struct PhysicsWorld::SweepCollector final : btCollisionWorld::ConvexResultCallback {
    std::vector<PhysicsEntry*>* Out = nullptr;
    const std::vector<std::pair<PhysicsEntry*, PhysicsEntry*>>* Ended = nullptr;
    PhysicsEntry* Mover = nullptr;
    bool Round = false;
    Vec3 From{0.0f}, Direction{0.0f};
    float Travel = 0.0f;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        PhysicsEntry* e = EntryOf(proxy);
        if (!e || e == Mover || !PairCountsFor(*Mover, *e) || Mover->InContactWith(e)) return false;
        for (auto& [a, b] : *Ended)
            if ((a == Mover && b == e) || (a == e && b == Mover)) return false;
        if (!Round) return true;
        ShapeMath::CastResult r;
        if (ShapeMath::Cast(e->Current, From, Direction, Mover->Current.Radius, Travel, r)) Out->push_back(e);
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        if (auto* e = static_cast<PhysicsEntry*>(result.m_hitCollisionObject->getUserPointer())) Out->push_back(e);
        return m_closestHitFraction;
    }
};

namespace {
btTransform PoseOf(const WorldShape& s) {
    if (s.Type == WorldShape::Kind::Box) return btTransform(ToBt(s.Rotation), ToBt(s.Center));
    Vec3 axis = s.B - s.A;
    btQuaternion turn = btQuaternion::getIdentity();
    if (!Math::IsNone(axis)) turn = shortestArcQuat(btVector3(0, 1, 0), ToBt(glm::normalize(axis)));
    return btTransform(turn, ToBt(CentreOf(s)));
}
}  // namespace

PhysicsWorld::PhysicsWorld() : _backend(std::make_unique<Backend>()), _previous(s_current) { s_current = this; }

PhysicsWorld::~PhysicsWorld() {
    Detach();
    while (!_colliders.empty()) Unregister(*_colliders.back());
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

void PhysicsWorld::SetAssets(AssetDatabase* assets) {
    _assets = assets;
    _layers.reset();
}

void PhysicsWorld::SetLayers(const LayerTable& layers) { _layers = std::make_unique<LayerTable>(layers); }

const LayerTable& PhysicsWorld::Layers() const {
    if (!_layers) {
        _layers = std::make_unique<LayerTable>();
        if (_assets) _layers->Load(*_assets);
    }
    return *_layers;
}

// ---- Registration and syncing ---------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
    if (collider._world == this) return;
    if (collider._world) collider._world->Unregister(collider);
    auto entry = std::make_unique<PhysicsEntry>();
    entry->World = this;
    entry->Self = &collider;
    entry->Object.setUserPointer(entry.get());
    collider._world = this;
    collider._entry = entry.get();
    _colliders.insert(std::upper_bound(_colliders.begin(), _colliders.end(), &collider, ByCreation), &collider);

    PhysicsEntry& e = *entry.release();
    collider.GetTransform().AddWatcher(e);
    ResolveBody(e);
    Sync(e);
    e.AtStep = e.Current;
    // Filtered out of every broadphase pair: contacts and queries make their own tests.
    _backend->World.addCollisionObject(&e.Object, 1, 0);
    SetTreeBox(e);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider._world != this) return;
    PhysicsEntry* e = collider._entry;
    collider._world = nullptr;
    collider._entry = nullptr;
    auto it = std::lower_bound(_colliders.begin(), _colliders.end(), &collider, ByCreation);
    if (it != _colliders.end() && *it == &collider) _colliders.erase(it);
    if (!e) return;
    // A pair with a side gone ends, so the next overlap raises trigger-enter again.
    while (!e->Contacts.empty()) RemoveContact(*e, *e->Contacts.back());
    auto drop = [e](std::vector<PhysicsEntry*>& list) {
        if (auto found = std::find(list.begin(), list.end(), e); found != list.end()) list.erase(found);
    };
    if (e->Queued) drop(_backend->Pending);
    if (e->Moved) drop(_backend->Moved);
    std::erase_if(_backend->EnteredEntries, [e](const auto& p) { return p.first == e || p.second == e; });
    std::erase_if(_backend->Ended, [e](const auto& p) { return p.first == e || p.second == e; });
    _backend->World.removeCollisionObject(&e->Object);
    _backend->TreeChanged = true;
    _backend->Settled.Drop();
    delete e;  // its watcher leaves the transform
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (collider._world == this && collider._entry) Queue(*collider._entry);
}

KinematicBody* PhysicsWorld::AttachedBodyOf(PhysicsEntry& entry) const {
    if (entry.BodyStale) ResolveBody(entry);
    return entry.BodyNow();
}

void PhysicsWorld::Queue(PhysicsEntry& entry) {
    if (entry.Queued) return;
    entry.Queued = true;
    _backend->Pending.push_back(&entry);
}

void PhysicsWorld::Flush() const {
    if (_layersVersion != SceneObject::LayersVersion()) {
        for (Collider* c : _colliders)
            if (c->_entry) c->_entry->Layer = c->Layer();
        _layersVersion = SceneObject::LayersVersion();
        _backend->Settled.Drop();  // its leaves hold the layers
    }
    auto& pending = _backend->Pending;
    // Syncing reads transforms, which calls no watcher; nothing joins the queue meanwhile.
    for (PhysicsEntry* e : pending) {
        e->Queued = false;
        Sync(*e);
    }
    pending.clear();
}

void PhysicsWorld::ResolveBody(PhysicsEntry& e) const {
    e.Body = FindBody(e.Self->OwnerPtr());
    e.BodyStale = false;
}

void PhysicsWorld::MarkMoved(PhysicsEntry& e) const {
    if (e.Moved) return;
    e.Moved = true;
    _backend->Moved.push_back(&e);
}

void PhysicsWorld::Sync(PhysicsEntry& e) const {
    ++_syncCount;
    if (e.BodyStale) ResolveBody(e);
    WorldShape s = Held(e.Self->GetWorldShape());
    e.Current = s;
    e.Trigger = e.Self->IsTrigger();
    e.Layer = e.Self->Layer();
    e.Box = ShapeMath::BoundsOf(s);

    Vec3 size = s.Type == WorldShape::Kind::Box ? s.HalfExtents : Vec3(s.Radius, glm::length(s.B - s.A), 0.0f);
    if (!e.Shape || e.ShapeKind != s.Type || e.ShapeSize != size) {
        if (s.Type == WorldShape::Kind::Box) e.Shape = std::make_unique<btBoxShape>(ToBt(s.HalfExtents));
        else if (size.y == 0.0f) e.Shape = std::make_unique<btSphereShape>(s.Radius);
        else e.Shape = std::make_unique<btCapsuleShape>(s.Radius, size.y);
        e.ShapeKind = s.Type;
        e.ShapeSize = size;
        e.Object.setCollisionShape(e.Shape.get());
    }
    e.Object.setWorldTransform(PoseOf(s));
    SetTreeBox(e);
    MarkMoved(e);
}

void PhysicsWorld::SetTreeBox(PhysicsEntry& e) const {
    auto* proxy = e.Object.getBroadphaseHandle();
    if (!proxy) return;
    Vec3 pad(TreePadding);
    const btVector3 lo = ToBt(e.Box.Min() - pad), hi = ToBt(e.Box.Max() + pad);
    _backend->Broadphase.setAabb(proxy, lo, hi, &_backend->Dispatcher);
    _backend->TreeChanged = true;
    _backend->Settled.Drop();
    // The tree keeps a leaf's box while the new one fits inside it, which spares a
    // moving body most updates but leaves a collider that shrank or settled with a
    // box far larger than its own, and every query walks into it. Such a leaf is
    // put back to its own box.
    auto* tree = static_cast<btDbvtProxy*>(proxy);
    btDbvtNode* leaf = tree->leaf;
    if (!leaf) return;
    const btVector3 below = lo - leaf->volume.Mins(), above = leaf->volume.Maxs() - hi;
    if (std::max({below.x(), below.y(), below.z(), above.x(), above.y(), above.z()}) > LeafSlack) {
        btDbvt& set = _backend->Broadphase.m_sets[tree->stage == btDbvtBroadphase::STAGECOUNT ? 1 : 0];
        btDbvtVolume own = btDbvtVolume::FromMM(lo, hi);
        set.update(leaf, own);
    }
}

// ---- Queries ------------------------------------------------------------------------

bool PhysicsWorld::Eligible(const PhysicsEntry& e, int layerMask, bool includeTriggers) {
    if (!includeTriggers && e.Trigger) return false;
    return LayerMask::Contains(layerMask, e.Layer);
}

bool PhysicsWorld::Cast(const Ray& ray, float radius, float maxDistance, int layerMask, bool includeTriggers,
                        std::vector<RaycastHit>* all, RaycastHit* nearest) const {
    if (all) all->clear();
    Flush();
    // A Ray keeps its direction unit: only one changed by hand needs normalising.
    const Vec3 direction = std::fabs(Math::SqrLength(ray.Direction) - 1.0f) <= 1e-6f
                               ? ray.Direction
                               : Math::Normalized(ray.Direction);
    if (_colliders.empty() || Math::IsNone(direction) || !(maxDistance >= 0.0f) || radius < 0.0f) return false;

    auto record = [&](PhysicsEntry& e, const ShapeMath::CastResult& result, RaycastHit& hit) {
        hit.Point = result.Point;
        hit.Normal = result.Normal;
        hit.Distance = result.Distance;
        hit.Collider = e.Self;
        hit.transform = &e.Self->GetTransform();
    };

    if (!all) {
        // The nearest hit alone: the tree is walked nearer child first, and a box the
        // ray enters beyond the best hit so far cannot hold a nearer one. Boxes
        // entered at exactly that distance are still visited, for ties by creation.
        // No box lies beyond the tree's, so the walk needs no shorter length than the cast's.
        bool found = false;
        float best = std::numeric_limits<float>::infinity();  // the best hit's distance so far
        auto consider = [&](PhysicsEntry& e) {
            ShapeMath::CastResult result;
            if (!ShapeMath::Cast(e.Current, ray.Origin, direction, radius, maxDistance, result)) return;
            if (found &&
                !(result.Distance < best || (result.Distance == best && ByCreation(e.Self, nearest->Collider))))
                return;
            record(e, result, *nearest);
            best = result.Distance;
            found = true;
        };
        if (const QueryTree& settled = _backend->Settled; settled.Built()) {
            // The walk opens only leaves the mask and trigger flag let through.
            settled.WalkNearest(
                ray.Origin, direction, radius, maxDistance, best, layerMask, includeTriggers,
                [&](void* entry) { consider(*static_cast<PhysicsEntry*>(entry)); });
            return found;
        }
        const RaySlabs slabs(ray.Origin, direction, radius, maxDistance);
        auto entry = [&slabs](const btDbvtVolume& box) { return slabs.Enter(box); };
        // A walk holds at most one waiting sibling per level, plus the two roots:
        // room for every node is plenty, and once warm it is never allocated again.
        auto& walk = _backend->Walk;
        const std::size_t room = 2 * static_cast<std::size_t>(_backend->Broadphase.m_sets[0].m_leaves +
                                                              _backend->Broadphase.m_sets[1].m_leaves) + 2;
        if (walk.size() < room) walk.resize(room);
        std::pair<float, const btDbvtNode*>* stack = walk.data();
        std::size_t waiting = 0;
        for (const btDbvt& set : _backend->Broadphase.m_sets)
            if (set.m_root)
                if (float t = entry(set.m_root->volume); t >= 0.0f) stack[waiting++] = {t, set.m_root};
        while (waiting > 0) {
            const auto [t, node] = stack[--waiting];
            if (t > best) continue;
            if (node->isinternal()) {
                float ta = entry(node->childs[0]->volume), tb = entry(node->childs[1]->volume);
                const btDbvtNode* a = node->childs[0];
                const btDbvtNode* b = node->childs[1];
                if (tb < ta) {
                    std::swap(ta, tb);
                    std::swap(a, b);
                }
                // The farther child waits beneath the nearer one.
                if (tb >= 0.0f && tb <= best) stack[waiting++] = {tb, b};
                if (ta >= 0.0f && ta <= best) stack[waiting++] = {ta, a};
                continue;
            }
            PhysicsEntry* e = EntryOf(static_cast<const btDbvtProxy*>(node->data));
            if (e && Eligible(*e, layerMask, includeTriggers)) consider(*e);
        }
        return found;
    }

    // The tree is walked along a finite ray: no farther than the far side of the
    // tree's box, which holds every collider.
    btVector3 worldMin, worldMax;
    _backend->Broadphase.getBroadphaseAabb(worldMin, worldMax);
    Vec3 lo(worldMin.x(), worldMin.y(), worldMin.z()), hi(worldMax.x(), worldMax.y(), worldMax.z());
    Vec3 farCorner = glm::max(glm::abs(ray.Origin - lo), glm::abs(ray.Origin - hi));
    float reach = glm::length(farCorner) + radius + 1.0f;
    float length = std::min(maxDistance, reach);

    auto& candidates = _backend->Candidates;
    candidates.clear();
    Vec3 grow(radius);
    const Vec3 end = ray.Origin + direction * length;
    const int axes = (direction.x != 0.0f) + (direction.y != 0.0f) + (direction.z != 0.0f);
    if (axes == 1) {
        // Along an axis (a probe straight down) the segment is its own box, and
        // the tree's box walk finds the same candidates more cheaply than its ray walk.
        CollectBox collect;
        collect.Out = &candidates;
        _backend->Broadphase.aabbTest(ToBt(glm::min(ray.Origin, end) - grow), ToBt(glm::max(ray.Origin, end) + grow),
                                      collect);
    } else {
        CollectRay collect(direction, length);
        collect.Out = &candidates;
        _backend->Broadphase.rayTest(ToBt(ray.Origin), ToBt(end), collect, ToBt(-grow), ToBt(grow));
    }

    bool found = false;
    for (PhysicsEntry* e : candidates) {
        if (!Eligible(*e, layerMask, includeTriggers)) continue;
        ShapeMath::CastResult result;
        if (!ShapeMath::Cast(e->Current, ray.Origin, direction, radius, maxDistance, result)) continue;
        RaycastHit hit;
        record(*e, result, hit);
        found = true;
        all->push_back(hit);
    }
    std::sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.Distance != b.Distance) return a.Distance < b.Distance;
        return ByCreation(a.Collider, b.Collider);
    });
    return found;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask,
                           bool includeTriggers) const {
    RaycastHit nearest;
    if (!Cast(ray, 0.0f, maxDistance, layerMask, includeTriggers, nullptr, &nearest)) return false;
    hit = nearest;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 bool includeTriggers) const {
    std::vector<RaycastHit> hits;
    RaycastAll(ray, maxDistance, hits, layerMask, includeTriggers);
    return hits;
}

std::size_t PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& hits, int layerMask,
                                     bool includeTriggers) const {
    Cast(ray, 0.0f, maxDistance, layerMask, includeTriggers, &hits, nullptr);
    return hits.size();
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, RaycastHit& hit, int layerMask,
                              bool includeTriggers) const {
    if (radius < 0.0f) return false;
    RaycastHit nearest;
    if (!Cast(ray, radius, maxDistance, layerMask, includeTriggers, nullptr, &nearest)) return false;
    hit = nearest;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                   bool includeTriggers) const {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, includeTriggers);
    return out;
}

std::size_t PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                                        bool includeTriggers) const {
    out.clear();
    if (!(radius >= 0.0f)) return 0;
    Flush();
    auto& candidates = _backend->Candidates;
    candidates.clear();
    CollectBox collect;
    collect.Out = &candidates;
    _backend->Broadphase.aabbTest(ToBt(center - Vec3(radius)), ToBt(center + Vec3(radius)), collect);

    auto& found = _backend->Found;
    found.clear();
    for (PhysicsEntry* e : candidates) {
        Collider* c = e->Self;
        if (!Eligible(*e, layerMask, includeTriggers)) continue;
        float sqrDistance = Math::SqrLength(ShapeMath::ClosestPoint(e->Current, center) - center);
        if (sqrDistance <= radius * radius) found.emplace_back(sqrDistance, c);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return ByCreation(a.second, b.second);
    });
    for (auto& f : found) out.push_back(f.second);
    return out.size();
}

// ---- Contacts -------------------------------------------------------------------------


void PhysicsWorld::AddContact(PhysicsEntry& a, PhysicsEntry& b) {
    a.Contacts.push_back(&b);
    b.Contacts.push_back(&a);
    ++_contactCount;
}

void PhysicsWorld::RemoveContact(PhysicsEntry& a, PhysicsEntry& b) {
    auto drop = [](std::vector<PhysicsEntry*>& list, PhysicsEntry* x) {
        if (auto it = std::find(list.begin(), list.end(), x); it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    drop(a.Contacts, &b);
    drop(b.Contacts, &a);
    --_contactCount;
}

void PhysicsWorld::AddEntered(PhysicsEntry& a, PhysicsEntry& b) {
    // The moving side first; with two moving sides, the older one.
    bool aMoves = a.BodyNow() != nullptr;
    bool bMoves = b.BodyNow() != nullptr;
    bool aFirst = aMoves && (!bMoves || ByCreation(a.Self, b.Self));
    PhysicsEntry* mover = aFirst ? &a : &b;
    PhysicsEntry* other = aFirst ? &b : &a;
    for (auto& p : _backend->EnteredEntries)
        if (p.first == mover && p.second == other) return;
    _backend->EnteredEntries.emplace_back(mover, other);
}

void PhysicsWorld::Evaluate(PhysicsEntry& e) {
    // Pairs that no longer hold end.
    for (std::size_t i = e.Contacts.size(); i-- > 0;) {
        PhysicsEntry& other = *e.Contacts[i];
        if (!PairCountsFor(e, other) || !ShapeMath::Overlap(e.Current, other.Current)) {
            RemoveContact(e, other);
            _backend->Ended.emplace_back(&e, &other);
        }
    }
    // New pairs among the tree's candidates.
    auto& candidates = _backend->Candidates;
    candidates.clear();
    CollectBox collect;
    collect.Out = &candidates;
    Vec3 pad(TreePadding);
    _backend->Broadphase.aabbTest(ToBt(e.Box.Min() - pad), ToBt(e.Box.Max() + pad), collect);
    for (PhysicsEntry* other : candidates) {
        if (!PairCountsFor(e, *other) || e.InContactWith(other)) continue;
        if (!e.Box.Intersects(other->Box) || !ShapeMath::Overlap(e.Current, other->Current)) continue;
        AddContact(e, *other);
        AddEntered(e, *other);
    }
    if (e.BodyNow()) Sweep(e);
}

void PhysicsWorld::Sweep(PhysicsEntry& e) {
    Vec3 shift = CentreOf(e.Current) - CentreOf(e.AtStep);
    float travel = glm::length(shift);
    if (!(travel > 0.5f * SmallestExtent(e.Current))) return;
    auto& met = _backend->Candidates;
    met.clear();
    SweepCollector collect;
    collect.Out = &met;
    collect.Ended = &_backend->Ended;
    collect.Mover = &e;
    collect.Round = e.Current.Type == WorldShape::Kind::Round && e.Current.A == e.Current.B;
    collect.Direction = shift / travel;
    collect.Travel = travel;
    WorldShape from = e.Current;
    from.Center -= shift;
    from.A -= shift;
    from.B -= shift;
    collect.From = from.A;
    _backend->World.convexSweepTest(e.Shape.get(), PoseOf(from), PoseOf(e.Current), collect);
    // Met on the way, apart at the end: heard once, not kept.
    for (PhysicsEntry* other : met) AddEntered(e, *other);
}

void PhysicsWorld::KeepTree() {
    // While colliders come, go or move, one pass of local rotations per stage keeps
    // the tree in shape, as a dynamic tree usually is kept. Once nothing has changed
    // for a while the tree is rebuilt from the top, for the queries of a settled scene.
    Backend& b = *_backend;
    if (b.TreeChanged) {
        b.TreeChanged = false;
        b.TreeSettled = false;
        b.QuietStages = 0;
        b.Broadphase.m_sets[0].optimizeIncremental(1);
        return;  // whatever set TreeChanged has dropped the packed copy already
    }
    if (!b.TreeSettled && ++b.QuietStages >= SettleStages) {
        b.Broadphase.optimize();
        b.TreeSettled = true;
        b.Settled.Drop();
    }
    // Nothing changed over a whole frame: nearest casts may read a packed copy.
    if (!b.Settled.Built())
        b.Settled.Build(b.Broadphase, [](const btBroadphaseProxy& proxy) {
            QueryTree::Leaf leaf;
            if (PhysicsEntry* e = EntryOf(&proxy)) leaf = {e, e->Layer, e->Trigger};
            return leaf;
        });
}

void PhysicsWorld::Step() {
    // Colliders enabled by trigger handlers join this world.
    PhysicsWorld* previous = s_current;
    s_current = this;

    Flush();
    KeepTree();

    auto& moved = _backend->Moved;
    auto& enteredEntries = _backend->EnteredEntries;
    enteredEntries.clear();
    _backend->Ended.clear();
    for (std::size_t i = 0; i < moved.size(); ++i) Evaluate(*moved[i]);
    for (PhysicsEntry* e : moved) {
        e->Moved = false;
        e->AtStep = e->Current;
    }
    moved.clear();

    std::sort(enteredEntries.begin(), enteredEntries.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first) return ByCreation(x.first->Self, y.first->Self);
        return ByCreation(x.second->Self, y.second->Self);
    });
    auto& entered = _backend->Entered;
    entered.clear();
    for (auto& [mover, other] : enteredEntries) entered.emplace_back(mover->Self, other->Self);
    enteredEntries.clear();

    // Handlers may disable or destroy colliders. A pair whose side left the world
    // before its turn is not raised; once raised, both sides hear of it unless
    // one was destroyed meanwhile.
    for (std::size_t i = 0; i < entered.size(); ++i) {
        Ref<Collider> mover = entered[i].first;
        Ref<Collider> other = entered[i].second;
        if (!mover || !other || mover->_world != this || other->_world != this) continue;
        Notify(*mover, *other);
        if (!mover || !other) continue;
        Notify(*other, *mover);
    }
    entered.clear();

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
