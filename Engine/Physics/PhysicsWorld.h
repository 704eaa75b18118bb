#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/Ray.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/Physics/RaycastHit.h"

namespace Engine {

class AssetDatabase;
class Collider;
class KinematicBody;
class LayerTable;
class Runtime;
struct PhysicsEntry;

// The colliders of one runtime and the queries over them.
//
// Every registered collider has an object in a collision world with a dynamic
// AABB tree broadphase. A collider's world shape is computed again only when its
// transform (or an ancestor's) or its own shape values change: the transform's
// watcher queues it, and the queue is synced before every query and at the
// physics stage. So queries see poses set earlier in the same frame, and a
// collider that does not move costs nothing per frame. The tree picks the
// candidates of each query; the exact shape tests of ShapeMath decide hits,
// points, normals and distances. While nothing changes for a whole frame,
// nearest-hit casts read a packed four-wide copy of the tree (QueryTree).
//
// Trigger contacts: a pair of enabled colliders is in contact when at least one
// side has an attached kinematic body, the two bodies differ, at least one side
// is a trigger, and their shapes overlap (touching counts). Pairs are looked at
// again at the physics stage only where a side changed since the last stage.
// When a pair starts to overlap, OnTriggerEnter runs once on the enabled
// behaviours of both sides: those on the collider's object, and on its body's
// object when that is another one, each receiving the other side's collider.
// The pair is then kept until the two separate or one of them is disabled or
// destroyed; a later overlap raises it again. Pairs raised in one stage go by
// the creation order of their moving side, then of the other side.
//
// Fast bodies: a collider with a body that moved more than half its smallest
// extent since the last stage is swept from its pose there to its pose now (at
// its current rotation, against the other side's current pose). A pair it met
// on the way but no longer overlaps at the end is raised once and not kept, so
// a bullet cannot pass through a target between two frames unheard.
//
// Result order: RaycastAll by ascending distance; OverlapSphere by ascending
// distance from the sphere's centre to each collider's closest point (0 for
// colliders that contain the centre). Ties go by collider creation order. A ray
// starting inside a collider does not hit that collider.
//
// The newest world is the current one, which colliders join when enabled and
// the Physics helpers query; destroying it makes the previous one current again.
// Destroy it before the runtime it is attached to.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();

    // Looks for trigger contacts every frame at FrameStage::Physics. Colliders
    // already enabled in the runtime's live scenes join at once.
    void Attach(Runtime& runtime);
    void Detach();

    // The layer names: the table set here, else Layers.json of the assets given,
    // read on first use (only "Default" without either).
    void SetAssets(AssetDatabase* assets);
    void SetLayers(const LayerTable& layers);
    const LayerTable& Layers() const;

    // One physics stage: raises trigger-enter for pairs that started to overlap.
    void Step();

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask = AllLayers,
                 bool includeTriggers = true) const;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask = AllLayers,
                                       bool includeTriggers = true) const;
    // The same hits in the same order, written over `hits` (its storage is reused,
    // so a caller that keeps the buffer queries without allocating). Returns the count.
    std::size_t RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& hits, int layerMask = AllLayers,
                           bool includeTriggers = true) const;
    // A sphere of `radius` swept from the ray's origin along its direction.
    // Colliders the sphere already overlaps at the start are not hit.
    bool SphereCast(const Ray& ray, float radius, float maxDistance, RaycastHit& hit, int layerMask = AllLayers,
                    bool includeTriggers = true) const;
    // Colliders within `radius` of `center` (touching counts).
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = AllLayers,
                                         bool includeTriggers = true) const;
    // The same colliders in the same order, written over `colliders`. Returns the count.
    std::size_t OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& colliders,
                              int layerMask = AllLayers, bool includeTriggers = true) const;

    // The colliders taking part now, in creation order.
    const std::vector<Collider*>& Colliders() const { return _colliders; }
    // Pairs currently in contact.
    std::size_t ContactCount() const { return _contactCount; }
    // Colliders whose shape was computed again since the world was made (a
    // measure of per-frame work: it stays put while nothing moves).
    std::uint64_t SyncCount() const { return _syncCount; }

    // Called by colliders as they are enabled and disabled, and when their own
    // shape values or trigger flag change.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void ColliderChanged(Collider& collider);
    KinematicBody* AttachedBodyOf(PhysicsEntry& entry) const;

private:
    friend struct PhysicsEntry;
    struct Backend;
    struct SweepCollector;

    void Queue(PhysicsEntry& entry);
    void Flush() const;
    void Sync(PhysicsEntry& entry) const;
    void SetTreeBox(PhysicsEntry& entry) const;
    void ResolveBody(PhysicsEntry& entry) const;
    void MarkMoved(PhysicsEntry& entry) const;
    void Evaluate(PhysicsEntry& entry);
    void Sweep(PhysicsEntry& entry);
    void AddEntered(PhysicsEntry& a, PhysicsEntry& b);
    void AddContact(PhysicsEntry& a, PhysicsEntry& b);
    void RemoveContact(PhysicsEntry& a, PhysicsEntry& b);
    static bool Eligible(const PhysicsEntry& e, int layerMask, bool includeTriggers);
    void KeepTree();
    // Fills `all` (sorted) and/or `nearest`; true when anything was hit.
    bool Cast(const Ray& ray, float radius, float maxDistance, int layerMask, bool includeTriggers,
              std::vector<RaycastHit>* all, RaycastHit* nearest) const;
    void Notify(Collider& side, Collider& other);

    std::unique_ptr<Backend> _backend;
    std::vector<Collider*> _colliders;  // sorted by creation index
    std::size_t _contactCount = 0;
    mutable std::uint64_t _syncCount = 0;
    mutable std::uint64_t _layersVersion = 0;  // the objects' layers version the entries hold
    AssetDatabase* _assets = nullptr;
    mutable std::unique_ptr<LayerTable> _layers;
    Runtime* _runtime = nullptr;
    EventHandle _hook;
    PhysicsWorld* _previous = nullptr;
};

}  // namespace Engine
