#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/Ray.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/Physics/RaycastHit.h"

namespace Engine {

class AssetDatabase;
class Collider;
class LayerTable;
class Runtime;

// The colliders of one runtime and the queries over them. Shapes are computed
// from the transforms at the time of each query, with no broadphase: the game
// has a few hundred colliders at most, and results stay exact.
//
// Trigger contacts: at the physics stage of each frame, every collider with an
// attached kinematic body is tested against every other enabled collider (not
// on the same body) where either of the two is a trigger. When such a pair
// starts to overlap, OnTriggerEnter runs once on the enabled behaviours of both
// sides: those on the collider's object, and on its body's object when that is
// another one, each receiving the other side's collider. The pair is then kept
// until the two separate or one of them is disabled or destroyed; a later
// overlap raises it again. Overlap is tested at each frame's poses, without
// sweeping the motion in between: the game's bullets are slow enough not to
// pass through a target within one frame.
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

    // Layer names come from the asset database's table (read on first use).
    void SetAssets(AssetDatabase* assets) { _assets = assets; }
    const LayerTable& Layers() const;

    // One physics stage: raises trigger-enter for pairs that started to overlap.
    void Step();

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask = AllLayers,
                 bool includeTriggers = true) const;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask = AllLayers,
                                       bool includeTriggers = true) const;
    // A sphere of `radius` swept from the ray's origin along its direction.
    // Colliders the sphere already overlaps at the start are not hit.
    bool SphereCast(const Ray& ray, float radius, float maxDistance, RaycastHit& hit, int layerMask = AllLayers,
                    bool includeTriggers = true) const;
    // Colliders within `radius` of `center` (touching counts).
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = AllLayers,
                                         bool includeTriggers = true) const;

    // The colliders taking part now, in creation order.
    const std::vector<Collider*>& Colliders() const { return _colliders; }
    // Pairs currently in contact (by creation index, lower first).
    std::size_t ContactCount() const { return _contacts.size(); }

    // Called by colliders as they are enabled and disabled.
    void Register(Collider& collider);
    void Unregister(Collider& collider);

private:
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    bool Eligible(const Collider& c, int layerMask, bool includeTriggers) const;
    void Cast(const Ray& ray, float radius, float maxDistance, int layerMask, bool includeTriggers,
              std::vector<RaycastHit>& hits, bool firstOnly) const;
    void Notify(Collider& side, Collider& other);

    std::vector<Collider*> _colliders;  // sorted by creation index
    std::set<PairKey> _contacts;
    AssetDatabase* _assets = nullptr;
    Runtime* _runtime = nullptr;
    EventHandle _hook;
    PhysicsWorld* _previous = nullptr;
};

}  // namespace Engine
