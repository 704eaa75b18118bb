#pragma once
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class SessionData;
struct EnergyAvailableComponent;
struct EnergyConsumerComponent;
struct EnergyWaveRuntime;
struct TurretComponent;
namespace Engine {
class Injector;
namespace Ecs {
class Filter;
class World;
template <class T>
class Pool;
}  // namespace Ecs
}  // namespace Engine

// Hands every turret's display its fire rate each frame, by the same rule the
// turrets fire by: as text in the build phase, as the cooldown fill's pace in
// combat, nothing in the other phases. Targets, aim and cooldown play no part.
class TurretHudSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsRunSystem {
public:
    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;

private:
    Engine::Ecs::World* _world = nullptr;
    Engine::Ecs::Filter* _turretF = nullptr;
    Engine::Ecs::Pool<TurretComponent>* _turretP = nullptr;
    Engine::Ecs::Pool<EnergyConsumerComponent>* _consumerP = nullptr;
    Engine::Ecs::Pool<EnergyAvailableComponent>* _availableP = nullptr;
    Engine::Ecs::Pool<EnergyWaveRuntime>* _rtP = nullptr;
    int _rtEnt = -1;
    SessionData* _session = nullptr;
};
