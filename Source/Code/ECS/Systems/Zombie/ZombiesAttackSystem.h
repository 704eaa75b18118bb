#pragma once
#include "Code/ECS/Components/BuildingComponent.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class GameUI;
class SessionData;
struct ZombieComponent;
namespace Engine {
class Injector;
class NavMeshAgent;
class Transform;
namespace Ecs {
class Filter;
class World;
template <class T>
class Pool;
}  // namespace Ecs
}  // namespace Engine

// Lets every zombie on the roof stop beside its target, face it and strike it
// at its rate; a strike on the survivors (or any strike of a zombie authored to
// die after attacking) destroys the zombie. Also deletes dead zombies' entities.
class ZombiesAttackSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsRunSystem {
public:
    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;

    void UpdateSurvivorsHealthUi();
    static void SafeStopAgent(Engine::NavMeshAgent* agent);
    static void SafeResumeAgent(Engine::NavMeshAgent* agent, const Engine::Vec3& destination);
    bool IsSurvivorsTarget(const Engine::Transform* target) const;

    static constexpr float _faceBeforeHitTurnSpeed = 720.0f;

private:
    Engine::Ecs::World* _world = nullptr;
    Engine::Ecs::Filter* _zombieFilter = nullptr;
    Engine::Ecs::Pool<ZombieComponent>* _zombiePool = nullptr;
    Engine::Ecs::Filter* _buildingFilter = nullptr;
    Engine::Ecs::Pool<BuildingComponent>* _buildingPool = nullptr;
    BuildingComponent _building;  // copied at init, kept for the scene
    GameUI* _gameUI = nullptr;
    SessionData* _sessionData = nullptr;
};
