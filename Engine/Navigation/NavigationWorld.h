#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Navigation/NavMeshHit.h"

namespace Engine {

class NavMeshAgent;
class NavMeshSurface;
class Runtime;

// The navigation meshes and agents of one runtime. Surfaces join while they are
// enabled in a live scene and hold a baked mesh; agents join while enabled.
// Each frame, at FrameStage::Navigation (right after update, so the paths set
// by gameplay this frame are followed at once), every agent moves along its
// path by the frame's scaled delta, in the order the agents were enabled.
//
// The newest world is the current one, which surfaces and agents join when
// enabled and the NavMesh queries use; destroying it makes the previous one
// current again. Destroy it before the runtime it is attached to.
class NavigationWorld {
public:
    NavigationWorld();
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    static NavigationWorld* Current();

    // Moves agents every frame. Surfaces and agents already enabled in the
    // runtime's live scenes join at once.
    void Attach(Runtime& runtime);
    void Detach();

    // One navigation step of `deltaTime` seconds for every agent.
    void Step(float deltaTime);

    // The nearest mesh point within the box of `halfExtents` around `point`,
    // over every surface, and within `maxDistance` of it (a negative one: no
    // distance limit beyond the box). The polygon is the mesh's own reference.
    bool FindNearest(const Vec3& point, const Vec3& halfExtents, float maxDistance, NavMeshHit& hit,
                     std::uint32_t* polygon = nullptr) const;

    const std::vector<NavMeshSurface*>& Surfaces() const { return _surfaces; }
    const std::vector<NavMeshAgent*>& Agents() const { return _agents; }
    // Grows whenever a mesh joins, leaves or is baked again: agents that are
    // off every mesh try to find one once more.
    std::uint64_t MeshEpoch() const { return _meshEpoch; }

    // Called by surfaces and agents as they are enabled, disabled or rebaked.
    void Register(NavMeshSurface& surface);
    void Unregister(NavMeshSurface& surface);
    void SurfaceRebaked(NavMeshSurface& surface);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

private:
    void SurfaceGone(NavMeshSurface& surface);

    std::vector<NavMeshSurface*> _surfaces;
    std::vector<NavMeshAgent*> _agents;
    std::uint64_t _meshEpoch = 0;
    Runtime* _runtime = nullptr;
    EventHandle _hook;
    NavigationWorld* _previous = nullptr;
};

}  // namespace Engine
