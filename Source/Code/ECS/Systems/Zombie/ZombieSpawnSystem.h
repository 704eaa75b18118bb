#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Code/ECS/Components/BuildingComponent.h"
#include "Code/Enums/GamePhase.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Ecs/IEcsDestroySystem.h"
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class GameEvents;
class GameUI;
class LevelsConfig;
class SavedData;
class SessionData;
class WaveData;
struct ZombieComponent;
namespace Engine {
class DiContainer;
class Injector;
class SceneObject;
class TemplateLibrary;
namespace Ecs {
class Filter;
class World;
template <class T>
class Pool;
}  // namespace Ecs
}  // namespace Engine

// Starts the current wave when combat is requested and spawns its zombies one
// at a time on a timer, at random points of a square around the building. Any
// other phase request stops spawning; the wave-end watcher advances the wave.
class ZombieSpawnSystem : public Engine::Ecs::IEcsInitSystem,
                          public Engine::Ecs::IEcsRunSystem,
                          public Engine::Ecs::IEcsDestroySystem {
public:
    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;
    void Destroy(Engine::Ecs::Systems& systems) override;

    void OnPhaseRequested(GamePhase phase);
    void StartCombat();
    // The saved level's waves, the saved indices clamped; null when there are none.
    const std::vector<std::optional<WaveData>>* ResolveCurrentLevelWaves() const;
    void SpawnOne(const Engine::SceneObject* zombieTemplate);
    static Engine::Vec3 SampleInSquareWorld(const Engine::Vec3& center, float halfSide, float groundY);
    void StopSpawning();

private:
    const WaveData* CurrentWave() const;
    Engine::Vec3 OutsideFootprint(const Engine::Vec3& point) const;
    void Finish();
    // A wave entry's template; null, with the reason logged once per name, when it cannot be used.
    const Engine::SceneObject* FindZombieTemplate(const std::string& name);

    LevelsConfig* _levelsConfig = nullptr;
    SavedData* _savedData = nullptr;
    GameUI* _gameUI = nullptr;  // held for the scene, not read
    SessionData* _session = nullptr;
    GameEvents* _events = nullptr;
    Engine::DiContainer* _container = nullptr;
    Engine::TemplateLibrary* _templates = nullptr;
    std::set<std::string> _unusableTemplates;
    Engine::Ecs::World* _world = nullptr;
    Engine::Ecs::Filter* _buildingFilter = nullptr;
    Engine::Ecs::Pool<BuildingComponent>* _buildingPool = nullptr;
    Engine::Ecs::Filter* _zombieFilter = nullptr;
    Engine::Ecs::Pool<ZombieComponent>* _zombiePool = nullptr;
    BuildingComponent _building;
    const std::vector<std::optional<WaveData>>* _waves = nullptr;
    bool _isSpawningActive = false;
    float _prepTimer = 0.0f;
    float _spawnTimer = 0.0f;
    int _entryIndex = 0;
    int _spawnedOfEntry = 0;
    int _spawnedInWave = 0;
    Engine::EventHandle _phaseHandler;
};
