/*
 * Steers an object along a Detour path corridor. Placement puts the corridor on one polygon,
 * planning fills it with a path, and each step heads for the corners found after the previous one,
 * moves, and then finds them again. `_written` remembers where the object was last put or looked
 * for, which is how moves made by others are noticed. A world must be set before placement, and a
 * surface before planning.
 */
#include "Engine/Navigation/NavMeshAgent.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "Engine/Core/Transform.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavMeshHit.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Navigation/NavigationWorld.h"

namespace Engine {

namespace {

// How far from its object an agent looks for the mesh when it is placed.
const Vec3 PlacementReach(0.5f, 1.0f, 0.5f);
// How far from a destination the mesh point standing for it may be.
const Vec3 DestinationReach(5.0f, 5.0f, 5.0f);
// Caps the corridor and each path search, in polygons.
constexpr int MaxPath = 256;
constexpr int MaxCorners = 8;
// Moves of the object smaller than this (squared) are the agent's own.
constexpr float SameSpot = 1e-6f;

Vec3 ToVec(const float* v) { return Vec3(v[0], v[1], v[2]); }

}  // namespace

// The agent's place on its mesh and the polygons of its path. Made once, at
// the first placement, so that steady frames allocate nothing.
struct NavMeshAgent::Motion {
    dtPathCorridor Corridor;
    // Scratch space for findPath; setCorridor copies the result into the corridor.
    dtPolyRef Path[MaxPath];
    // Three floats per corner, so corner i starts at index i * 3.
    float Corners[MaxCorners * 3];
    unsigned char CornerFlags[MaxCorners];
    dtPolyRef CornerPolys[MaxCorners];
    int CornerCount = 0;

    Motion() { Corridor.init(MaxPath); }
    Vec3 Position() const { return ToVec(Corridor.getPos()); }
    // The flag is on the last corner only if the corners found reach the path's end. With more
    // than 8 corners ahead this is false.
    bool EndInSight() const {
        return CornerCount > 0 && (CornerFlags[CornerCount - 1] & DT_STRAIGHTPATH_END) != 0;
    }
};

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    // Without this the world would keep a pointer to a destroyed agent.
    if (_world) _world->Unregister(*this);
}

void NavMeshAgent::OnEnable() {
    if (!_world)
        if (NavigationWorld* world = NavigationWorld::Current()) world->Register(*this);
    // Still null when there is no current world; the agent then stays unplaced.
    if (!_world) return;
    const Vec3 p = GetTransform().Position();
    // Noting the attempt before placing means that a failed one is not repeated by FollowObject
    // each frame. A successful one overwrites `_written` with the snapped position.
    _written = p;
    _triedHere = true;
    _triedEpoch = _world->MeshEpoch();
    PlaceAt(p);
}

void NavMeshAgent::OnDisable() {
    LeaveMesh();
    _triedHere = false;
    if (_world) _world->Unregister(*this);
}

// Keeps `_motion` allocated for the next placement and leaves `_requested` alone.
void NavMeshAgent::LeaveMesh() {
    _surface = nullptr;
    _hasPath = false;
    _velocity = Vec3(0.0f);
    _remainingDistance = 0.0f;
    if (_motion) _motion->CornerCount = 0;
}

bool NavMeshAgent::PlaceAt(const Vec3& position) {
    if (!_world) return false;
    NavMeshHit hit;
    std::uint32_t polygon = 0;
    // Nothing is changed before the search succeeds, which is what lets Warp fail without side
    // effects.
    if (!_world->FindNearest(position, PlacementReach, -1.0f, hit, &polygon)) return false;
    if (!_motion) _motion = std::make_unique<Motion>();
    // Shrinks the corridor to the polygon under the agent, the start that Plan searches from.
    _motion->Corridor.reset(polygon, &hit.Position.x);
    _motion->CornerCount = 0;
    _surface = hit.Surface;
    _hasPath = false;
    _velocity = Vec3(0.0f);
    _remainingDistance = 0.0f;
    GetTransform().SetPosition(hit.Position);
    // Read back from the transform, since FollowObject compares with what the transform returns.
    _written = GetTransform().Position();
    return true;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!_world || !IsActiveAndEnabled()) return false;
    return PlaceAt(position);
}

void NavMeshAgent::FollowObject() {
    if (!_world) return;
    const Vec3 p = GetTransform().Position();
    if (_surface) {
        // The limit is squared: 1e-6 stands for a distance of 0.001.
        if (Math::SqrLength(p - _written) <= SameSpot) return;
        // PlaceAt clears `_hasPath`, so the path's existence and target are saved first to plan it
        // again from the new place.
        const bool had = _hasPath;
        const Vec3 requested = _requested;
        if (!PlaceAt(p)) {
            // The object was moved out of reach of any mesh. The position and epoch are noted so
            // the search waits for another move or a mesh change.
            LeaveMesh();
            _written = p;
            _triedHere = true;
            _triedEpoch = _world->MeshEpoch();
            return;
        }
        if (had) Plan(requested);
        return;
    }
    // Off the mesh: look again only when the object moved or the meshes changed.
    if (_triedHere && _triedEpoch == _world->MeshEpoch() && Math::SqrLength(p - _written) <= SameSpot) return;
    _written = p;
    _triedHere = true;
    _triedEpoch = _world->MeshEpoch();
    PlaceAt(p);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!_world || !IsActiveAndEnabled()) return false;
    // Takes up a pending outside move first, so the path starts where the object is now.
    FollowObject();
    if (!_surface) return false;
    // Compares with the raw request, not with `_destination`, which was snapped to the mesh and
    // may differ from the target.
    if (_hasPath && Math::SqrLength(target - _requested) == 0.0f) return true;
    return Plan(target);
}

bool NavMeshAgent::Plan(const Vec3& target) {
    NavMeshData* data = _surface ? _surface->Data() : nullptr;
    if (!data || !_motion) return false;
    std::uint32_t endRef = 0;
    Vec3 endPos(0.0f);
    // Every failure return comes before the corridor is replaced, so the old path survives.
    if (!data->FindNearest(target, DestinationReach, endRef, endPos)) return false;
    dtNavMeshQuery& query = data->Query();
    Motion& m = *_motion;
    // A target that moved within its end polygon only moves the path's end.
    if (_hasPath && endRef == m.Corridor.getLastPoly() &&
        m.Corridor.moveTargetPosition(&endPos.x, &query, &data->Filter())) {
        _destination = ToVec(m.Corridor.getTarget());
        _requested = target;
        UpdateRemaining();
        return true;
    }
    int count = 0;
    // Detour reports success for a partial path too, ending at the polygon nearest the target that
    // it reached, so the last polygon has to be compared with `endRef`.
    const dtStatus status = query.findPath(m.Corridor.getFirstPoly(), endRef, m.Corridor.getPos(), &endPos.x,
                                           &data->Filter(), m.Path, &count, MaxPath);
    if (dtStatusFailed(status) || count == 0) return false;
    Vec3 end = endPos;
    // Unreachable target: the path ends at the nearest point of its last polygon.
    if (m.Path[count - 1] != endRef) query.closestPointOnPoly(m.Path[count - 1], &endPos.x, &end.x, nullptr);
    m.Corridor.setCorridor(&end.x, m.Path, count);
    _destination = end;
    _requested = target;
    _hasPath = true;
    UpdateRemaining();
    return true;
}

// The velocity is left as it is, so Advance brakes the agent at `_acceleration` instead of halting
// it at once.
void NavMeshAgent::ResetPath() {
    if (!_motion || !_surface) {
        _hasPath = false;
        return;
    }
    Motion& m = *_motion;
    const dtPolyRef here = m.Corridor.getFirstPoly();
    const Vec3 p = m.Position();
    m.Corridor.reset(here, &p.x);
    m.CornerCount = 0;
    _hasPath = false;
    _remainingDistance = 0.0f;
}

void NavMeshAgent::UpdateRemaining() {
    if (!_hasPath || !_motion || !_surface || !_surface->Data()) {
        _remainingDistance = 0.0f;
        return;
    }
    Motion& m = *_motion;
    NavMeshData& data = *_surface->Data();
    // Detour drops corners that are almost under the agent, so the count can be 0 close to the
    // end; Advance handles that case as arrival.
    m.CornerCount = m.Corridor.findCorners(m.Corners, m.CornerFlags, m.CornerPolys, MaxCorners, &data.Query(),
                                           &data.Filter());
    Vec3 from = m.Position();
    float total = 0.0f;
    // Adds up the legs: a corner 3 units ahead and the end 4 units beyond it give 7.
    for (int i = 0; i < m.CornerCount; ++i) {
        const Vec3 corner = ToVec(&m.Corners[i * 3]);
        total += Math::Distance(from, corner);
        from = corner;
    }
    // More corners than were looked at: the rest is at least the straight line.
    if (m.CornerCount > 0 && !m.EndInSight()) total += Math::Distance(from, ToVec(m.Corridor.getTarget()));
    _remainingDistance = total;
}

void NavMeshAgent::Advance(float deltaTime) {
    if (!_world) return;
    FollowObject();
    // With no time elapsed, outside moves are still taken up but the agent does not step.
    if (!_surface || !_motion || deltaTime <= 0.0f) return;
    NavMeshData* data = _surface->Data();
    if (!data) return;
    Motion& m = *_motion;
    const Vec3 position = m.Position();

    // The velocity wanted now: along the path toward its next corner, slowing
    // so that braking at `_acceleration` stops on the end.
    Vec3 desired(0.0f);
    Vec3 toCorner(0.0f);
    float cornerDistance = 0.0f;
    const bool lastCorner = m.CornerCount == 1 && m.EndInSight();
    if (_hasPath && !_isStopped && m.CornerCount > 0) {
        toCorner = Math::Flat(ToVec(m.Corners) - position);
        cornerDistance = Math::Length(toCorner);
        const float along = _remainingDistance - _stoppingDistance;
        if (along > 1e-4f && cornerDistance > Math::Epsilon) {
            float speed = std::max(_speed, 0.0f);
            // Speed v stops within d when v * v = 2 * a * d. With acceleration 8, 1 unit left
            // allows 4, so the default 3.5 holds; 0.25 left allows 2.
            if (_autoBraking && m.EndInSight()) speed = std::min(speed, std::sqrt(2.0f * std::max(_acceleration, 0.0f) * along));
            desired = toCorner / cornerDistance * speed;
        }
    }
    Vec3 change = desired - _velocity;
    // Acceleration 8 over 0.02 s changes the velocity by at most 0.16, so reaching 3.5 from rest
    // takes 22 steps.
    const float maxChange = std::max(_acceleration, 0.0f) * deltaTime;
    const float changeLength = Math::Length(change);
    // The length is above a limit that is never negative, so the division cannot be by zero.
    if (changeLength > maxChange) change *= maxChange / changeLength;
    _velocity += change;
    // Speeds under 0.00001 become exact rest.
    if (Math::SqrLength(_velocity) < 1e-10f) _velocity = Vec3(0.0f);

    Vec3 step = _velocity * deltaTime;
    // Within a hair of the end the path has no corners left: arrive.
    if (_hasPath && !_isStopped && m.CornerCount == 0 && _stoppingDistance <= 0.0f) {
        const Vec3 rest = Math::Flat(ToVec(m.Corridor.getTarget()) - position);
        if (Math::SqrLength(rest) > 0.0f) {
            toCorner = rest;
            step = rest;
        }
        // Cleared even when the agent is already exactly on the end, so no leftover speed carries
        // it past.
        _velocity = Vec3(0.0f);
    }
    // The end is never overshot: the last step lands on it.
    bool landed = false;
    if (lastCorner && _stoppingDistance <= 0.0f && Math::SqrLength(step) > 0.0f &&
        Math::Length(step) >= cornerDistance) {
        step = toCorner;
        landed = true;
    }
    if (Math::SqrLength(step) > 0.0f) {
        const Vec3 goal = position + step;
        // The corridor slides the move along the mesh and stops it at edges, so the point reached
        // can differ from `goal`; the object is put at the point reached.
        m.Corridor.movePosition(&goal.x, &data->Query(), &data->Filter());
        const Vec3 reached = m.Position();
        GetTransform().SetPosition(reached);
        _written = GetTransform().Position();
        if (landed) _velocity = Vec3(0.0f);
        // The move made the stored corners out of date; the next step steers by the new ones.
        UpdateRemaining();
    }

    if (_updateRotation) {
        const Vec3 facing = Math::Flat(_velocity);
        // A velocity near zero has no usable direction, so the object keeps its heading. Otherwise
        // 120 degrees per second over 0.02 s turns it by up to 2.4 degrees.
        if (Math::SqrLength(facing) >= Math::SqrEpsilon) {
            Transform& t = GetTransform();
            const Quat goal = Math::LookRotation(Math::Normalized(facing));
            t.SetRotation(Math::RotateTowards(t.Rotation(), goal, std::max(_angularSpeed, 0.0f) * deltaTime));
        }
    }
}

// The corridor's polygon references belong to the replaced mesh, so the agent is placed and
// planned afresh. Leaving first also makes sure that no pointer to a vanished surface remains if
// no other mesh is in reach.
void NavMeshAgent::OnSurfaceChanged(NavMeshSurface& surface) {
    if (_surface != &surface) return;
    const bool had = _hasPath;
    const Vec3 requested = _requested;
    const Vec3 p = GetTransform().Position();
    LeaveMesh();
    if (PlaceAt(p) && had) Plan(requested);
}

}  // namespace Engine
