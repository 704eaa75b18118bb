/*
 * Steps each zombie once per frame while the session is in Combat, handing it to the handler of
 * its current state. The approach stores a wall plane and a target height in the zombie's
 * component; the climb reads both, refreshing the plane from the building's blocks, and then hands
 * the zombie to its navigation agent for the chase. The handlers move a zombie one way only,
 * Approach to Climb to Chase, and a new state takes effect on the next Run. Fields must be
 * injected and Init called before Run, since the building data is a copy taken in Init.
 */
#include "Code/ECS/Systems/Zombie/ZombiesMovementSystem.h"

#include <algorithm>
#include <cmath>

#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Filter.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/Physics/Physics.h"

namespace M = Engine::Math;
using Engine::Vec3;

namespace {
constexpr int FilterCapacity = 512;
// Compared with squared lengths, so it treats vectors shorter than about 0.001 units as having no
// direction.
constexpr float Degenerate = 1e-6f;

bool IsDegenerate(const Vec3& v) { return M::SqrLength(v) < Degenerate; }
}  // namespace

void ZombiesMovementSystem::InjectFields(Engine::Injector& in) { in(_sessionData); }

// The building is copied by value, so its entity must exist by now and later changes to the
// component are not seen here. With several buildings the last one in the filter wins; with none,
// the default component stays.
void ZombiesMovementSystem::Init(Engine::Ecs::Systems& systems) {
    Engine::Ecs::World& world = systems.GetWorld();
    _zombieFilter = &world.Filter<ZombieComponent>().End(FilterCapacity);
    _zombiePool = &world.GetPool<ZombieComponent>();
    _buildingFilter = &world.Filter<BuildingComponent>().End(FilterCapacity);
    _buildingPool = &world.GetPool<BuildingComponent>();
    for (int e : *_buildingFilter) _building = _buildingPool->Get(e);
}

void ZombiesMovementSystem::Run(Engine::Ecs::Systems&) {
    if (_sessionData->Phase != GamePhase::Combat) return;
    for (int e : *_zombieFilter) {
        ZombieComponent& zombie = _zombiePool->Get(e);
        ZombieBehaviour* behaviour = zombie.ZombieBehaviour().Get();
        if (!behaviour) continue;
        switch (zombie.State) {
            case ZombieState::Chase: HandleChaseState(zombie, *behaviour); break;
            case ZombieState::Climb: HandleClimbState(zombie, *behaviour); break;
            case ZombieState::Approach: HandleApproachState(zombie, *behaviour); break;
        }
    }
}

void ZombiesMovementSystem::HandleApproachState(ZombieComponent& z, ZombieBehaviour& behaviour) {
    // This state places the transform itself, so the agent must not steer it at the same time.
    behaviour.DisableAgent();
    Engine::Transform& own = behaviour.GetTransform();
    const Engine::Transform* building = _building.Transform().Get();
    const Vec3 buildingPosition = building ? building->Position() : Vec3(0.0f);
    Vec3 position = own.Position();

    Vec3 d = M::Flat(buildingPosition - position);
    // A zombie level with the building's centre has no direction toward it, so the building's
    // forward axis stands in.
    if (IsDegenerate(d)) d = building ? building->Forward() : M::Forward();
    d = M::Normalized(d);
    behaviour.RotateTowardsXZ(d, z.TurnSpeed());
    behaviour.PlayAnimation(ZombieAnimationState::Run);

    // The wall is picked once and then kept, so the zombie does not switch faces as its position
    // changes. The nearest block is preferred, then a ray toward the building, then the face of
    // its box.
    if (!z.HasWallLock) {
        Vec3 wallPoint, wallNormal;
        Engine::RaycastHit hit;
        const Vec3 origin(position.x + d.x * _rayProbe, _building.GroundY() + ApproachRayLift + d.y * _rayProbe,
                          position.z + d.z * _rayProbe);
        // Here a mask of 0 widens the ray to all layers, unlike in the climb, where 0 skips the
        // cast.
        const int mask = _building.BuildingMask() == 0 ? Engine::AllLayers : _building.BuildingMask();
        if (TryFindWallFromBlocks(position, wallPoint, wallNormal)) {
            z.HasWallLock = true;
            z.WallPoint = wallPoint;
            z.WallNormal = wallNormal;
        } else if (Engine::Physics::Raycast(origin, d, hit, ApproachRayLength, mask)) {
            z.HasWallLock = true;
            z.WallPoint = hit.Point;
            z.WallNormal = M::Normalized(hit.Normal);
        } else if (building) {
            ComputeOBBFaceAtGround(*building, _building.HalfSize(), position, wallNormal, wallPoint);
            z.HasWallLock = true;
            z.WallNormal = wallNormal;
            z.WallPoint = wallPoint;
        }
    }

    Vec3 n = M::Flat(z.WallNormal);
    if (IsDegenerate(n)) n = buildingPosition - position;
    n = M::Normalized(n);
    const Vec3 t = M::Normalized(M::Flat(M::Cross(M::Up(), n)));

    // Projects the zombie onto the wall's ground line. With normal (0,0,-1), wall point (2,0,5)
    // and the zombie at (3,0,1), t is (-1,0,0), s is -1 and the foot is at x 3, z 5, straight
    // ahead of the zombie.
    const float s = t.x * (position.x - z.WallPoint.x) + t.z * (position.z - z.WallPoint.z);
    const Vec3 foot(z.WallPoint.x + t.x * s, _building.GroundY(), z.WallPoint.z + t.z * s);

    const Vec3 desired(foot.x + n.x * _planeEpsilon - position.x, _building.GroundY() - position.y,
                       foot.z + n.z * _planeEpsilon - position.z);
    behaviour.GroundStep(desired, ApproachSpeed, z.TurnSpeed(), _building.GroundY(), {});

    // The step may have moved the transform, so the position is read again before it is held at
    // least 0.05 in front of the wall.
    position = own.Position();
    const Vec3 clamped = ClampToPlaneXZReturn(position, Vec3(z.WallPoint.x, _building.GroundY(), z.WallPoint.z), n,
                                              _planeEpsilon);
    if (M::SqrLength(clamped - position) > Degenerate) {
        behaviour.SetPosition(clamped);
        position = clamped;
    }

    const float planeDistance = std::abs(n.x * (position.x - z.WallPoint.x) + n.z * (position.z - z.WallPoint.z));
    // The foot dates from before the step, and this is the full flat distance to it, so the gap to
    // the wall counts too.
    const float lateral = std::hypot(position.x - foot.x, position.z - foot.z);
    const float facing = CalculateAngleXZ(own.Forward(), -n);
    // All three limits must hold before the climb: at most 0.12 from the plane, 0.3 from the foot
    // and 30 degrees off facing the wall.
    if (planeDistance > _nearPlaneEpsilonXZ || lateral > _lateralEpsilonXZ || facing > _facingEpsilonDegrees) return;

    const Engine::Transform* target = z.CurrentTarget.Get();
    // The height is fixed here and the climb does not update it, even if the target moves. Without
    // a target the zombie climbs to the top of the building's box.
    z.TargetY = target ? target->Position().y : buildingPosition.y + _building.HalfSize().y;
    behaviour.SetPosition(Vec3(position.x, _building.GroundY(), position.z));
    z.State = ZombieState::Climb;
}

// Compares squared distances and skips null blocks; the first of equally near blocks wins. On a
// false return the outputs are not usable: the point may already be set while the normal is still
// zero.
bool ZombiesMovementSystem::TryFindWallFromBlocks(const Vec3& position, Vec3& wallPoint, Vec3& wallNormal) const {
    wallPoint = Vec3(0.0f);
    wallNormal = Vec3(0.0f);
    const auto& blocks = _building.Blocks();
    if (blocks.empty()) return false;
    const Engine::Collider* best = nullptr;
    Vec3 bestPoint(0.0f);
    float bestDistance = 0.0f;
    for (const auto& ref : blocks) {
        const Engine::Collider* block = ref.Get();
        if (!block) continue;
        const Vec3 closest = block->ClosestPoint(position);
        const float distance = M::SqrLength(closest - position);
        if (!best || distance < bestDistance) {
            best = block;
            bestPoint = closest;
            bestDistance = distance;
        }
    }
    if (!best) return false;
    wallPoint = bestPoint;
    Vec3 direction = M::Flat(position - bestPoint);
    // When the zombie is inside, above or below the block, the closest point gives no flat
    // direction, so the normal points away from the centre of the block's bounds.
    if (IsDegenerate(direction)) direction = M::Flat(position - best->Bounds().Center);
    if (IsDegenerate(direction)) return false;
    wallNormal = M::Normalized(direction);
    return true;
}

// Picks the box axis most in line with the way to the centre and returns the face on the zombie's
// side; a tie goes to the right axis. With right +X, forward +Z and a direction of (0.6,0,0.8),
// forward wins, outward is (0,0,-1) and the point lies halfSize.z before the centre.
void ZombiesMovementSystem::ComputeOBBFaceAtGround(const Engine::Transform& transform, const Vec3& halfSize,
                                                   const Vec3& position, Vec3& outward, Vec3& point) {
    const Vec3 center = transform.Position();
    const Vec3 d = M::Normalized(M::Flat(center - position));
    const Vec3 right = transform.Right();
    const Vec3 forward = transform.Forward();
    const float alongRight = M::Dot(d, right);
    const float alongForward = M::Dot(d, forward);
    if (std::abs(alongRight) >= std::abs(alongForward)) {
        outward = alongRight < 0.0f ? right : -right;
        point = center + halfSize.x * outward;
    } else {
        outward = alongForward < 0.0f ? forward : -forward;
        point = center + halfSize.z * outward;
    }
    outward = M::Normalized(M::Flat(outward));
    point.y = 0.0f;
}

Vec3 ZombiesMovementSystem::ClampToPlaneXZReturn(const Vec3& point, const Vec3& planePoint, const Vec3& n,
                                                 float offset) {
    Vec3 result = point;
    const float k = n.x * (point.x - planePoint.x) + n.z * (point.z - planePoint.z);
    // Points already far enough out are left alone, and the normal must have unit length. For a
    // plane at z 5 with normal (0,0,-1) and offset 0.05, a point at z 4.98 has k 0.02 and moves to
    // 4.95.
    if (k < offset) {
        result.x -= n.x * (k - offset);
        result.z -= n.z * (k - offset);
    }
    return result;
}

float ZombiesMovementSystem::CalculateAngleXZ(const Vec3& from, const Vec3& to) {
    const Vec3 a = M::Flat(from);
    const Vec3 b = M::Flat(to);
    // 180 exceeds the facing limit, so a zombie without a usable direction cannot start to climb.
    if (IsDegenerate(a) || IsDegenerate(b)) return 180.0f;
    const Vec3 na = M::Normalized(a);
    const Vec3 nb = M::Normalized(b);
    if (M::SqrLength(na) * M::SqrLength(nb) < 1e-15f) return 0.0f;
    // Rounding can push the dot product just past 1, where acos gives NaN; a NaN would slip
    // through the caller's greater-than test.
    const float cosine = std::clamp(M::Dot(na, nb), -1.0f, 1.0f);
    return std::acos(cosine) * M::Rad2Deg;
}

void ZombiesMovementSystem::HandleClimbState(ZombieComponent& z, ZombieBehaviour& behaviour) {
    behaviour.PlayAnimation(ZombieAnimationState::Climb);
    Engine::Transform& own = behaviour.GetTransform();
    Vec3 wallPoint, wallNormal;
    // The nearest block is looked up again each frame so the climb follows the wall's shape; if
    // that fails, the stored plane stays in use.
    if (TryFindWallFromBlocks(own.Position(), wallPoint, wallNormal) && !IsDegenerate(M::Flat(wallNormal))) {
        z.WallNormal = M::Normalized(M::Flat(wallNormal));
        z.WallPoint = wallPoint;
    }
    behaviour.RotateTowardsXZ(-M::Normalized(M::Flat(z.WallNormal)), z.TurnSpeed());

    Vec3 target, inward;
    ComputeClimbStepTarget(own.Position(), z.WallNormal, z.WallPoint, z.TargetY, _building.BuildingMask(),
                           z.ClimbSpeed(), target, inward);
    behaviour.ApplyClimbStep(target, inward, z.TurnSpeed(), {});

    // Tests the height computed for this step, which MoveTowards sets exactly to TargetY once the
    // rest is shorter than one step.
    if (std::abs(target.y - z.TargetY) > TopTolerance) return;
    // Moves the zombie inward over the edge and 0.15 down before the agent is enabled, so that the
    // agent starts from there and not from the wall face.
    behaviour.SetPosition(own.Position() - z.WallNormal * _building.StepLength() + Vec3(0.0f, -_ledgeDown, 0.0f));
    behaviour.EnableAgentAndChase(z.CurrentTarget.Get(), z.MoveSpeed(), z.TurnSpeed(), {});
    behaviour.PlayAnimation(ZombieAnimationState::Run);
    z.State = ZombieState::Chase;
}

void ZombiesMovementSystem::ComputeClimbStepTarget(const Vec3& currentPosition, const Vec3& wallNormal,
                                                   const Vec3& wallPoint, float targetY, int buildingMask,
                                                   float climbSpeed, Vec3& targetPosition,
                                                   Vec3& inwardLookDirection) const {
    const float dt = Engine::Time::DeltaTime();
    // At height 1.0 with speed 2 and a frame of 0.02 seconds, the new height is 1.04; it never
    // overshoots the target.
    const float newY = M::MoveTowards(currentPosition.y, targetY, climbSpeed * dt);
    Vec3 n = M::Flat(wallNormal);
    n = IsDegenerate(n) ? M::Forward() : M::Normalized(n);

    const float x = currentPosition.x;
    const float z = currentPosition.z;
    Engine::RaycastHit hit;
    // Starts 0.4 outside the zombie at the new height and casts 0.9 inward, so it finds surfaces
    // up to about 0.5 behind the zombie's position.
    const Vec3 castOrigin(x + n.x * _rayProbe, newY, z + n.z * _rayProbe);
    // A mask of 0 names no layer: the climb then follows the locked wall plane.
    if (buildingMask != 0 &&
        Engine::Physics::SphereCast(castOrigin, ClimbCastRadius, -n, hit, ClimbCastLength, buildingMask)) {
        targetPosition = Vec3(hit.Point.x + n.x * _planeEpsilon, newY, hit.Point.z + n.z * _planeEpsilon);
        Vec3 t = M::Cross(M::Up(), n);
        if (!IsDegenerate(t)) {
            t = M::Normalized(t);
            // The probe sits 0.1 off the surface, clear of the wall, so the sideways casts look
            // for parts that stick out beside the zombie.
            const Vec3 probe = targetPosition + n * _planeEpsilon;
            Engine::RaycastHit a, b;
            const bool hitA = Engine::Physics::SphereCast(probe, SideProbeRadius, t, a, SideProbeLength, buildingMask);
            const bool hitB = Engine::Physics::SphereCast(probe, SideProbeRadius, -t, b, SideProbeLength, buildingMask);
            float side = 0.0f;
            // Steers away from the side that is blocked, or toward the roomier side when both are.
            // With equal distances it goes along -t, and with no hit it stays in line.
            if (hitA && !hitB) side = -1.0f;
            else if (hitB && !hitA) side = 1.0f;
            else if (hitA && hitB) side = a.Distance > b.Distance ? 1.0f : -1.0f;
            // The cap keeps a slow frame from causing a large sideways jump: a frame of 0.01
            // seconds shifts 0.08, and from 0.025 seconds on the shift stays at 0.2.
            targetPosition += t * side * std::min(8.0f * dt, 0.2f);
        }
    } else {
        // Removing k puts the zombie on the plane from either side while keeping its place along
        // the wall; 0.05 is then added outward.
        const float k = n.x * (x - wallPoint.x) + n.z * (z - wallPoint.z);
        targetPosition = Vec3(x - n.x * k + n.x * _planeEpsilon, newY, z - n.z * k + n.z * _planeEpsilon);
    }
    inwardLookDirection = M::Flat(-n);
}

void ZombiesMovementSystem::HandleChaseState(ZombieComponent& z, ZombieBehaviour& behaviour) {
    Engine::NavMeshAgent* agent = behaviour.FindAgent();
    if (!agent || !agent->Enabled()) {
        behaviour.EnableAgentAndChase(z.CurrentTarget.Get(), z.MoveSpeed(), z.TurnSpeed(), {});
        // Enabling may have changed which agent the behaviour holds, so the pointer is fetched
        // again and still checked below.
        agent = behaviour.NavMeshAgent();
    }
    Engine::Transform* target = z.CurrentTarget.Get();
    if (target) {
        if (agent && agent->Enabled()) {
            // An agent off the mesh cannot take a destination, so it is first warped to the
            // nearest mesh point within 1.5. If there is none, no destination is set and the next
            // frame tries again.
            if (!agent->IsOnNavMesh()) {
                Engine::NavMeshHit onMesh;
                if (Engine::NavMesh::SamplePosition(behaviour.GetTransform().Position(), onMesh, WarpRadius,
                                                    Engine::NavMesh::AllAreas))
                    agent->Warp(onMesh.Position);
            }
            if (agent->IsOnNavMesh()) {
                // Undoes an earlier stop, such as the one below for a zombie that had lost its
                // target.
                agent->SetIsStopped(false);
                agent->SetDestination(target->Position());
            }
        }
        behaviour.PlayAnimation(ZombieAnimationState::Run);
        return;
    }
    // Without a target the old path is dropped, so the zombie does not walk on to where the target
    // last was.
    if (agent && agent->Enabled() && agent->IsOnNavMesh()) {
        agent->ResetPath();
        agent->SetIsStopped(true);
    }
}
