#pragma once
#include "Code/ECS/Components/BuildingComponent.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class SessionData;
class ZombieBehaviour;
struct ZombieComponent;
namespace Engine {
class Injector;
class Transform;
namespace Ecs {
class Filter;
template <class T>
class Pool;
}  // namespace Ecs
}  // namespace Engine

// Moves the zombies during combat: on the ground to the foot of a wall face
// (Approach), up that face to the target's height (Climb), then over the edge
// onto the roof, where the navigation agent chases the target (Chase).
class ZombiesMovementSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsRunSystem {
public:
    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;

    void HandleApproachState(ZombieComponent& zombie, ZombieBehaviour& behaviour);
    void HandleClimbState(ZombieComponent& zombie, ZombieBehaviour& behaviour);
    void HandleChaseState(ZombieComponent& zombie, ZombieBehaviour& behaviour);

    // The nearest point of the nearest block and the flat outward normal there.
    bool TryFindWallFromBlocks(const Engine::Vec3& position, Engine::Vec3& wallPoint,
                               Engine::Vec3& wallNormal) const;
    // The face of the building's box that looks most toward `position`, at height 0.
    static void ComputeOBBFaceAtGround(const Engine::Transform& transform, const Engine::Vec3& halfSize,
                                       const Engine::Vec3& position, Engine::Vec3& outward, Engine::Vec3& point);
    // `point` moved out along the plane's normal until it is `offset` in front of the plane.
    static Engine::Vec3 ClampToPlaneXZReturn(const Engine::Vec3& point, const Engine::Vec3& planePoint,
                                             const Engine::Vec3& planeNormal, float offset);
    // Degrees between the two flat directions; 180 when either has none.
    static float CalculateAngleXZ(const Engine::Vec3& from, const Engine::Vec3& to);
    void ComputeClimbStepTarget(const Engine::Vec3& currentPosition, const Engine::Vec3& wallNormal,
                                const Engine::Vec3& wallPoint, float targetY, int buildingMask, float climbSpeed,
                                Engine::Vec3& targetPosition, Engine::Vec3& inwardLookDirection) const;

    static constexpr float _rayProbe = 0.4f;
    static constexpr float _planeEpsilon = 0.05f;
    static constexpr float _nearPlaneEpsilonXZ = 0.12f;
    static constexpr float _lateralEpsilonXZ = 0.3f;
    static constexpr float _facingEpsilonDegrees = 30.0f;
    static constexpr float _ledgeDown = 0.15f;
    static constexpr float ApproachSpeed = 20.0f;
    static constexpr float ApproachRayLift = 0.1f;
    static constexpr float ApproachRayLength = 50.0f;
    static constexpr float ClimbCastRadius = 0.06f;
    static constexpr float ClimbCastLength = 0.9f;
    static constexpr float SideProbeRadius = 0.045f;
    static constexpr float SideProbeLength = 0.25f;
    static constexpr float TopTolerance = 0.01f;
    static constexpr float WarpRadius = 1.5f;

private:
    Engine::Ecs::Filter* _zombieFilter = nullptr;
    Engine::Ecs::Pool<ZombieComponent>* _zombiePool = nullptr;
    Engine::Ecs::Filter* _buildingFilter = nullptr;
    Engine::Ecs::Pool<BuildingComponent>* _buildingPool = nullptr;
    BuildingComponent _building;
    SessionData* _sessionData = nullptr;
};
