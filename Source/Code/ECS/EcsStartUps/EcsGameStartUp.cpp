#include "Code/ECS/EcsStartUps/EcsGameStartUp.h"

#include "Code/ECS/Systems/BuildingPhaseSystem.h"
#include "Code/ECS/Systems/Energy/AutoPortsSystem.h"
#include "Code/ECS/Systems/Energy/AutoWireShapeSystem.h"
#include "Code/ECS/Systems/Energy/EnergyNetworkSystem.h"
#include "Code/ECS/Systems/Energy/EnergyTickSystem.h"
#include "Code/ECS/Systems/Energy/EnergyWavePlaySystem.h"
#include "Code/ECS/Systems/Energy/EnergyWaveRouterSystem.h"
#include "Code/ECS/Systems/Energy/NetworkBuildSystem.h"
#include "Code/ECS/Systems/LevelInitSystem.h"
#include "Code/ECS/Systems/ObjectMoveSystem.h"
#include "Code/ECS/Systems/ObjectPlacementSystem.h"
#include "Code/ECS/Systems/ObjectSellSystem.h"
#include "Code/ECS/Systems/PhaseControllerSystem.h"
#include "Code/ECS/Systems/StartCombatBridgeSystem.h"
#include "Code/ECS/Systems/TurretCombatSystem.h"
#include "Code/ECS/Systems/TurretHudSystem.h"
#include "Code/ECS/Systems/WaveEndWatcherSystem.h"
#include "Code/ECS/Systems/Zombie/ZombieIncomeSystem.h"
#include "Code/ECS/Systems/Zombie/ZombieSpawnSystem.h"
#include "Code/ECS/Systems/Zombie/ZombiesAttackSystem.h"
#include "Code/ECS/Systems/Zombie/ZombiesMovementSystem.h"
#include "Code/Other/SoundControl.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/Injector.h"

void EcsGameStartUp::InjectFields(Engine::Injector& in) { in(_container)(_soundControl); }

template <class T>
void EcsGameStartUp::AddSystem(Engine::Ecs::Systems& group) {
    group.Add(_container->Create<T>());
}

void EcsGameStartUp::OnStart() {
    _world = std::make_unique<Engine::Ecs::World>();
    _initSystems = std::make_unique<Engine::Ecs::Systems>(*_world);
    _updateSystems = std::make_unique<Engine::Ecs::Systems>(*_world);
    _fixedUpdateSystems = std::make_unique<Engine::Ecs::Systems>(*_world);
    AddInitSystems();
    AddUpdateSystems();
}

// The init group builds the level before any scene object is converted and
// before any update-group system exists. It never runs per frame.
void EcsGameStartUp::AddInitSystems() {
    AddSystem<LevelInitSystem>(*_initSystems);
    AddSystem<ZombieIncomeSystem>(*_initSystems);
    _initSystems->Init();
}

// The per-frame order of the game. Systems join this list at their position as
// they are built:
//   1 StartCombatBridgeSystem   2 PhaseControllerSystem   3 BuildingPhaseSystem
//   4 ObjectPlacementSystem     5 ObjectMoveSystem        6 ObjectSellSystem
//   7 NetworkBuildSystem        8 AutoWireShapeSystem     9 AutoPortsSystem
//  10 EnergyWaveRouterSystem   11 EnergyWavePlaySystem   12 EnergyNetworkSystem
//  13 EnergyTickSystem         14 ZombieSpawnSystem      15 ZombiesMovementSystem
//  16 ZombiesAttackSystem      17 TurretCombatSystem     18 TurretHudSystem
//  19 WaveEndWatcherSystem
// Requests are carried out (4-6) before the energy systems see the board (7-13),
// which comes before zombies (14-16), turrets (17-18) and the wave-end check (19).
void EcsGameStartUp::AddUpdateSystems() {
    AddSystem<StartCombatBridgeSystem>(*_updateSystems);
    AddSystem<PhaseControllerSystem>(*_updateSystems);
    AddSystem<BuildingPhaseSystem>(*_updateSystems);
    AddSystem<ObjectPlacementSystem>(*_updateSystems);
    AddSystem<ObjectMoveSystem>(*_updateSystems);
    AddSystem<ObjectSellSystem>(*_updateSystems);
    AddSystem<NetworkBuildSystem>(*_updateSystems);
    AddSystem<AutoWireShapeSystem>(*_updateSystems);
    AddSystem<AutoPortsSystem>(*_updateSystems);
    AddSystem<EnergyWaveRouterSystem>(*_updateSystems);
    AddSystem<EnergyWavePlaySystem>(*_updateSystems);
    AddSystem<EnergyNetworkSystem>(*_updateSystems);
    AddSystem<EnergyTickSystem>(*_updateSystems);
    AddSystem<ZombieSpawnSystem>(*_updateSystems);
    AddSystem<ZombiesMovementSystem>(*_updateSystems);
    AddSystem<ZombiesAttackSystem>(*_updateSystems);
    AddSystem<TurretCombatSystem>(*_updateSystems);
    AddSystem<TurretHudSystem>(*_updateSystems);
    AddSystem<WaveEndWatcherSystem>(*_updateSystems);

    // Every authoring container of the scene, inactive objects included, becomes
    // one entity; objects the level set-up already converted are skipped.
    if (auto* scene = Owner().GetScene()) Engine::EntityConverter::ConvertScene(*scene, *_world);

    _updateSystems->Init();
}

void EcsGameStartUp::AddFixedUpdateSystems() {}

void EcsGameStartUp::OnUpdate() {
    if (_updateSystems) _updateSystems->Run();
}

void EcsGameStartUp::OnDestroy() {
    if (_initSystems) _initSystems->Destroy();
    if (_updateSystems) _updateSystems->Destroy();
    if (_fixedUpdateSystems) _fixedUpdateSystems->Destroy();
    _initSystems.reset();
    _updateSystems.reset();
    _fixedUpdateSystems.reset();
    if (_world) _world->Destroy();
    _world.reset();
}
