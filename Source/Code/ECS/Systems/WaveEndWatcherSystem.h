#pragma once
#include "Engine/Ecs/IEcsInitSystem.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class GameEvents;
class GameUI;
class LevelsConfig;
class RewardService;
class SavedData;
class SavingExtension;
class SessionData;
class VibrationManager;
struct ZombieComponent;
namespace Engine {
class Injector;
namespace Ecs {
class Filter;
template <class T>
class Pool;
}  // namespace Ecs
}  // namespace Engine

// Watches the wave being fought: keeps and shows the zombies left, moves the
// level's progress bar once spawning is over, and ends the wave when no zombie
// is left: back to the build phase, or after the last wave the win with its
// rewards and the saved progress moved to the next level.
class WaveEndWatcherSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsRunSystem {
public:
    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Run(Engine::Ecs::Systems& systems) override;

    int CountAliveZombies();
    void EndCurrentWave();
    bool IsLastLevelInCurrentLocation() const;
    void AdvanceProgressToNextLevelOrLocation();

private:
    void WriteWaveLabel(int waveNumber, int waveCount);

    Engine::Ecs::Filter* _zombieFilter = nullptr;
    Engine::Ecs::Pool<ZombieComponent>* _zombiePool = nullptr;
    SessionData* _sessionData = nullptr;
    GameUI* _gameUI = nullptr;
    GameEvents* _gameEvents = nullptr;
    SavedData* _savedData = nullptr;
    SavingExtension* _savingExtension = nullptr;
    LevelsConfig* _levelsConfig = nullptr;
    VibrationManager* _vibrationManager = nullptr;
    RewardService* _rewardService = nullptr;
    bool _endHandledThisWave = false;
};
