/*
 * Turns zombie deaths into combat coins. Init builds two price lists from the saved level, one per
 * wave and one for the whole level, then subscribes to the death event. A death is priced from the
 * current wave's list first and from the level-wide list second. Nothing here rebuilds the lists
 * after Init by itself, so a change of saved level needs another call to the rebuild method.
 * Destroy must run before this object goes away, because the event handler captures it.
 */
#include "Code/ECS/Systems/Zombie/ZombieIncomeSystem.h"

#include <algorithm>

#include "Code/Configs/LevelsConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SessionData.h"
#include "Code/Views/UI/GameUI.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/Injector.h"
#include "Engine/UI/Text.h"

namespace {

using IncomeList = ZombieIncomeSystem::IncomeList;

bool Contains(const IncomeList& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item.first == name; });
}

// The exact name first; else the first template whose name is followed by "("
// in the object's name, as the engine names instances of a template.
const int* Match(const IncomeList& list, const std::string& objectName) {
    // An exact name anywhere in the list beats a prefix match earlier in it. The result points
    // into the list and is valid only until the list changes.
    for (const auto& [name, coins] : list)
        if (name == objectName) return &coins;
    // The bracket test keeps longer names apart: "Walker" matches "Walker(1)" but not
    // "WalkerBig(1)", where the next character is "B".
    for (const auto& [name, coins] : list)
        if (objectName.size() > name.size() && objectName.compare(0, name.size(), name) == 0 &&
            objectName[name.size()] == '(')
            return &coins;
    return nullptr;
}

}  // namespace

void ZombieIncomeSystem::InjectFields(Engine::Injector& in) {
    in(_session)(_saved)(_levelsConfig)(_events).Optional(_gameUI);
}

void ZombieIncomeSystem::Init(Engine::Ecs::Systems&) {
    RebuildIncomeLookupForCurrentLevel();
    if (_events) _diedHandler = _events->OnEnemyDied.Add([this](Engine::SceneObject* zombie) { OnEnemyDied(zombie); });
    TryRefreshHeaderUI();
}

void ZombieIncomeSystem::Destroy(Engine::Ecs::Systems&) {
    if (_events) _events->OnEnemyDied.Remove(_diedHandler);
    _diedHandler = {};
}

void ZombieIncomeSystem::RebuildIncomeLookupForCurrentLevel() {
    // Clearing comes before the level is looked up, so a level that cannot be resolved pays
    // nothing instead of the previous level's prices.
    _incomeByWave.clear();
    _fallbackIncomeByPrefab.clear();
    const LevelData* level = _levelsConfig ? _levelsConfig->SavedChoice(_saved).Level : nullptr;
    if (!level || level->Waves().empty()) return;

    const auto& waves = level->Waves();
    for (std::size_t i = 0; i < waves.size(); ++i) {
        if (!waves[i] || waves[i]->Entries().empty()) continue;
        // The key is the wave's position with skipped records counted, so it stays in step with
        // CurrentWaveIndex.
        IncomeList& waveList = _incomeByWave[static_cast<int>(i)];
        for (const auto& entry : waves[i]->Entries()) {
            if (!entry || entry->Zombie.ZombiePrefab.empty()) continue;
            // Keyed by the name the template gives its copies, which a reference
            // into a sub-folder ("Zombies/ZombieWalker") does not spell.
            const std::string name = Engine::TemplateLibrary::InstanceName(entry->Zombie.ZombiePrefab);
            const int coins = std::max(entry->Zombie.Income, 0);
            // The first entry wins: if one wave lists a name at 5 coins and again at 8, that wave
            // pays 5.
            if (!Contains(waveList, name)) waveList.emplace_back(name, coins);
            if (!Contains(_fallbackIncomeByPrefab, name)) _fallbackIncomeByPrefab.emplace_back(name, coins);
        }
    }
}

void ZombieIncomeSystem::OnEnemyDied(Engine::SceneObject* zombieGo) {
    // The count rises before the checks, so deaths outside combat count as kills but pay nothing.
    ++_session->TotalLevelKills;
    if (!zombieGo || zombieGo->IsDestroyed() || _session->Phase != GamePhase::Combat) return;
    const int coins = ResolveIncomeForCurrentWave(zombieGo);
    if (coins <= 0) return;
    _session->CombatCoins = Engine::Math::AddSaturated(_session->CombatCoins, coins);
    TryRefreshHeaderUI();
}

int ZombieIncomeSystem::ResolveIncomeForCurrentWave(const Engine::SceneObject* instance) const {
    if (!instance || instance->IsDestroyed()) return 0;
    const std::string& name = instance->Name();
    const int key = std::max(_session->CurrentWaveIndex, 0);
    // A zero in the wave's list is still a match and ends the search; the fallback serves only
    // names the wave does not list.
    if (auto it = _incomeByWave.find(key); it != _incomeByWave.end())
        if (const int* coins = Match(it->second, name)) return *coins;
    if (_fallbackIncomeByPrefab.empty()) return 0;
    const int* coins = Match(_fallbackIncomeByPrefab, name);
    return coins ? *coins : 0;
}

void ZombieIncomeSystem::TryRefreshHeaderUI() {
    if (Engine::Text* label = GameUI::CombatCoinsLabel(_gameUI)) label->SetText(Engine::ToPlainInt(_session->CombatCoins));
}
