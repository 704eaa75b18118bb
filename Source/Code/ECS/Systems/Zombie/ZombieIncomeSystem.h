#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Ecs/IEcsDestroySystem.h"
#include "Engine/Ecs/IEcsInitSystem.h"

class GameEvents;
class GameUI;
class LevelsConfig;
class SavedData;
class SessionData;
namespace Engine {
class Injector;
class SceneObject;
}  // namespace Engine

// Counts every zombie death of the level and, during combat, pays the combat
// coins the current wave grants for the kind of zombie that died. The kind is
// the zombie template whose name starts the dead object's name.
class ZombieIncomeSystem : public Engine::Ecs::IEcsInitSystem, public Engine::Ecs::IEcsDestroySystem {
public:
    // Template names with their coins, kept in the order first met.
    using IncomeList = std::vector<std::pair<std::string, int>>;

    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;
    void Destroy(Engine::Ecs::Systems& systems) override;

    void RebuildIncomeLookupForCurrentLevel();
    void OnEnemyDied(Engine::SceneObject* zombieGo);
    int ResolveIncomeForCurrentWave(const Engine::SceneObject* instance) const;
    void TryRefreshHeaderUI();

    const std::map<int, IncomeList>& IncomeByWave() const { return _incomeByWave; }
    const IncomeList& FallbackIncomeByPrefab() const { return _fallbackIncomeByPrefab; }

private:
    SessionData* _session = nullptr;
    SavedData* _saved = nullptr;
    LevelsConfig* _levelsConfig = nullptr;
    GameEvents* _events = nullptr;
    GameUI* _gameUI = nullptr;
    std::map<int, IncomeList> _incomeByWave;
    IncomeList _fallbackIncomeByPrefab;
    Engine::EventHandle _diedHandler;
};
