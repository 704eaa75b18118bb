/*
 * Keeps the lists of surfaces and agents, steps the agents from a runtime's stage hook, and finds
 * the nearest point over the surfaces. The lists hold raw pointers the world does not own, and
 * each member's _world points back, so Register and Unregister change both sides together. A
 * surface that joins, leaves or is rebaked raises the mesh epoch; the last two also notify each
 * agent through SurfaceGone.
 */
#include "Engine/Navigation/NavigationWorld.h"

#include <algorithm>
#include <limits>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavMeshSurface.h"

namespace Engine {

namespace {
NavigationWorld* s_current = nullptr;
}

// Worlds form a chain: after A and then B are made, B is current, and destroying B makes A current
// again.
NavigationWorld::NavigationWorld() : _previous(s_current) { s_current = this; }

NavigationWorld::~NavigationWorld() {
    // The hook captures this, so it has to go before the world does.
    Detach();
    // Members are let go by hand because Unregister would erase from the list being walked.
    for (NavMeshAgent* a : _agents) {
        a->LeaveMesh();
        a->_world = nullptr;
    }
    for (NavMeshSurface* s : _surfaces) s->_world = nullptr;
    _agents.clear();
    _surfaces.clear();
    if (s_current == this) s_current = _previous;
}

NavigationWorld* NavigationWorld::Current() { return s_current; }

void NavigationWorld::Attach(Runtime& runtime) {
    // Attaching again first removes the old hook; otherwise the agents would be stepped twice a
    // frame.
    Detach();
    _runtime = &runtime;
    _hook = runtime.AddStageHook(FrameStage::Navigation, [this] { Step(Time::DeltaTime()); });
    for (NavMeshSurface* s : runtime.FindObjectsOfType<NavMeshSurface>())
        if (!s->_world && s->HasNavMesh() && s->IsCreated() && s->IsActiveAndEnabled()) Register(*s);
    // Agents already enabled look for their mesh at the next step.
    for (NavMeshAgent* a : runtime.FindObjectsOfType<NavMeshAgent>())
        if (!a->_world && a->IsCreated() && a->IsActiveAndEnabled()) Register(*a);
}

void NavigationWorld::Detach() {
    if (_runtime) _runtime->RemoveStageHook(FrameStage::Navigation, _hook);
    _runtime = nullptr;
    _hook = {};
}

void NavigationWorld::Step(float deltaTime) {
    // Agents do not join or leave while they move.
    for (std::size_t i = 0; i < _agents.size(); ++i) _agents[i]->Advance(deltaTime);
}

bool NavigationWorld::FindNearest(const Vec3& point, const Vec3& halfExtents, float maxDistance, NavMeshHit& hit,
                                  std::uint32_t* polygon) const {
    // Clearing the result first means a miss never leaves an earlier hit behind.
    hit = NavMeshHit();
    float best = std::numeric_limits<float>::max();
    for (NavMeshSurface* s : _surfaces) {
        const NavMeshData* data = s->Data();
        if (!data) continue;
        std::uint32_t ref = 0;
        Vec3 nearest(0.0f);
        if (!data->FindNearest(point, halfExtents, ref, nearest)) continue;
        const float d = Math::Distance(point, nearest);
        // The box alone does not bound the distance: with half extents of 1 its corners are about
        // 1.73 away, beyond a limit of 1.
        if (maxDistance >= 0.0f && d > maxDistance) continue;
        // On a tie the surface registered first wins.
        if (d >= best) continue;
        best = d;
        hit.Hit = true;
        hit.Position = nearest;
        hit.Distance = d;
        hit.Surface = s;
        // Written only along with a new best hit, so after a miss the caller's value is unchanged.
        if (polygon) *polygon = ref;
    }
    return hit.Hit;
}

void NavigationWorld::Register(NavMeshSurface& surface) {
    if (surface._world == this) return;
    // A surface belongs to one world at a time, so it leaves the other before joining this one.
    if (surface._world) surface._world->Unregister(surface);
    _surfaces.push_back(&surface);
    surface._world = this;
    ++_meshEpoch;
}

void NavigationWorld::Unregister(NavMeshSurface& surface) {
    if (surface._world != this) return;
    surface._world = nullptr;
    _surfaces.erase(std::remove(_surfaces.begin(), _surfaces.end(), &surface), _surfaces.end());
    ++_meshEpoch;
    // Agents hear of it last, when the surface is already off the list and a new search cannot
    // return it.
    SurfaceGone(surface);
}

// The surface keeps its place in the list, and so its rank in ties.
void NavigationWorld::SurfaceRebaked(NavMeshSurface& surface) {
    ++_meshEpoch;
    SurfaceGone(surface);
}

void NavigationWorld::SurfaceGone(NavMeshSurface& surface) {
    for (std::size_t i = 0; i < _agents.size(); ++i) _agents[i]->OnSurfaceChanged(surface);
}

void NavigationWorld::Register(NavMeshAgent& agent) {
    if (agent._world == this) return;
    if (agent._world) agent._world->Unregister(agent);
    _agents.push_back(&agent);
    agent._world = this;
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
    if (agent._world != this) return;
    agent._world = nullptr;
    // This removal keeps the order of the remaining agents, which is the order Step moves them in.
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
}

}  // namespace Engine
