#pragma once
#include <vector>

#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class IAttackable;
class SavedData;
class SessionData;
class TurretUpgradesConfig;
struct EnergyAvailableComponent;
struct EnergyConsumerComponent;
struct EnergyWaveRuntime;
struct PlaceableObjectComponent;
struct TurretComponent;
struct ZombieComponent;
namespace Engine {
class Injector;
class Transform;
namespace Ecs {
class Filter;
class World;
template <class T>
class Pool;
}  // namespace Ecs
}  // namespace Engine

// Makes placed turrets fight in the combat phase: each powered turret takes
// the nearest zombie on the roof within its range, turns towards it about the
// vertical and, once aimed, fires at a rate the energy network sets, with the
// damage of its bought upgrade level. Shots cost no energy.
class TurretCombatSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsRunSystem {
public:
    // Largest horizontal angle between facing and target at which a turret fires.
    static constexpr float AimToleranceDeg = 4.0f;

    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;

    // The nearest zombie in Chase within `range` (inclusive; of equal
    // distances the later in filter order), or null; `atk` gets its attackable.
    Engine::Transform* FindNearestRoofZombie(const Engine::Vec3& origin, float range, IAttackable*& atk);
    // Turns `root` about the vertical towards the target, at most the turn speed allows this frame.
    static void AimHorizontally(Engine::Transform* root, const Engine::Vec3& targetWorldPos, float turnSpeedDegPerSec);
    static bool IsAimedHorizontally(const Engine::Transform* root, const Engine::Vec3& targetWorldPos,
                                    float toleranceDeg);
    // One bullet's damage for the turret type: its saved level's DamageAdd, never below `fallback`.
    float ResolveUpgradedDamage(PlaceableObjectType type, float fallback) const;

    // Game time from which the turret entity may fire again; none when it may fire now.
    bool TryGetNextShotAt(int entity, double& at) const;

private:
    // A next-shot time together with the generation of the entity that wrote
    // it: a recycled id is another turret and starts ready to fire.
    struct ShotTime {
        int Gen = 0;  // 0: none
        double At = 0.0;  // game time
    };
    // A zombie that may be targeted this run, in filter order.
    struct RoofZombie {
        Engine::Vec3 Position;
        Engine::Transform* Transform;
        IAttackable* Attackable;
    };

    void CollectRoofZombies();

    Engine::Ecs::World* _world = nullptr;
    Engine::Ecs::Filter* _turretF = nullptr;
    Engine::Ecs::Pool<TurretComponent>* _turretP = nullptr;
    Engine::Ecs::Pool<PlaceableObjectComponent>* _placeableP = nullptr;
    Engine::Ecs::Pool<EnergyConsumerComponent>* _consumerP = nullptr;
    Engine::Ecs::Pool<EnergyAvailableComponent>* _availableP = nullptr;
    Engine::Ecs::Filter* _zombieF = nullptr;
    Engine::Ecs::Pool<ZombieComponent>* _zombieP = nullptr;
    Engine::Ecs::Pool<EnergyWaveRuntime>* _rtP = nullptr;
    int _rtEnt = -1;

    SessionData* _session = nullptr;
    SavedData* _saved = nullptr;
    TurretUpgradesConfig* _upgrades = nullptr;  // may be absent: damage 1

    std::vector<ShotTime> _nextShotAt;  // by turret entity id
    std::vector<RoofZombie> _roofZombies;  // kept between runs so a steady frame allocates nothing
    bool _collectedForRun = false;         // set while a run's turrets search _roofZombies
};
