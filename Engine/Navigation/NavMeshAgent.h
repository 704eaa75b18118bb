#pragma once
#include <cstdint>
#include <memory>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"

namespace Engine {

class NavigationWorld;
class NavMeshSurface;

// Walks its object over a navigation mesh. While enabled it belongs to the
// current NavigationWorld, which moves it each frame on game time: it follows
// the straight path to its destination around obstacles, its velocity turning
// toward the path at `_acceleration` and braking to stop on the destination;
// its object's position is the agent's point on the mesh and, with
// `_updateRotation`, its object turns toward the direction of travel at
// `_angularSpeed` degrees per second.
//
// Placement: on enable, on Warp and whenever its object was moved by someone
// else, the agent looks for the nearest mesh point within 0.5 horizontally and
// 1 vertically of its object (over every surface; it then uses that surface's
// mesh) and snaps its object there. Without such a point it is off the mesh:
// it does not move and takes no destination until it is warped, moved near a
// mesh, or a mesh appears nearby.
class NavMeshAgent : public Behaviour {
    ENGINE_COMPONENT(NavMeshAgent)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Whether the agent stands on a navigation mesh.
    bool IsOnNavMesh() const { return _surface != nullptr; }
    // The surface whose mesh the agent is on, or null.
    NavMeshSurface* Surface() const { return _surface; }

    // Moves the agent and its object to the mesh point nearest `position`
    // (within the placement reach above), dropping its path and velocity.
    // False, with nothing changed, when no mesh is in reach or it is disabled.
    bool Warp(const Vec3& position);

    // Plans a path to the mesh point nearest `target` (within 5 units) on the
    // agent's mesh; a target that cannot be reached gives the path to the
    // nearest reachable point. False, keeping the old path, when the agent is
    // off the mesh, disabled, or no mesh point is near the target. Setting the
    // same target again keeps the path already being walked.
    bool SetDestination(const Vec3& target);
    // The end of the current path (the mesh point chosen for the target).
    Vec3 Destination() const { return _destination; }
    // Drops the path: the agent brakes to a stop where it is.
    void ResetPath();
    bool HasPath() const { return _hasPath; }
    // Along the path from the agent to its end; 0 without a path.
    float RemainingDistance() const { return _hasPath ? _remainingDistance : 0.0f; }

    // A stopped agent keeps its path but brakes to a stop; clearing the flag
    // goes on along the path.
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped) { _isStopped = stopped; }

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    float AngularSpeed() const { return _angularSpeed; }  // degrees per second
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration) { _acceleration = acceleration; }
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    bool AutoBraking() const { return _autoBraking; }
    void SetAutoBraking(bool braking) { _autoBraking = braking; }
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }
    // World units per second, as moved in the last step.
    Vec3 Velocity() const { return _velocity; }

    void Describe(Fields& f) override {
        f("_speed", _speed)("_angularSpeed", _angularSpeed)("_acceleration", _acceleration)(
            "_stoppingDistance", _stoppingDistance)("_autoBraking", _autoBraking)("_updateRotation", _updateRotation);
    }

    // Engine-internal, called by the world.
    void Advance(float deltaTime);
    void OnSurfaceChanged(NavMeshSurface& surface);  // rebaked or gone
    NavigationWorld* World() const { return _world; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    struct Motion;

    bool PlaceAt(const Vec3& position);
    void LeaveMesh();
    bool Plan(const Vec3& target);
    // Takes up a move of the object made by someone else.
    void FollowObject();
    void UpdateRemaining();

    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    bool _autoBraking = true;
    bool _updateRotation = true;

    std::unique_ptr<Motion> _motion;
    NavigationWorld* _world = nullptr;
    NavMeshSurface* _surface = nullptr;
    bool _hasPath = false;
    bool _isStopped = false;
    Vec3 _destination{0.0f};
    Vec3 _requested{0.0f};
    Vec3 _velocity{0.0f};
    Vec3 _written{0.0f};  // where the agent last put its object
    float _remainingDistance = 0.0f;
    std::uint64_t _triedEpoch = ~std::uint64_t(0);
    bool _triedHere = false;
};

}  // namespace Engine
