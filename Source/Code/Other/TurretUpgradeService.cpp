/*
 * Works on the upgrade list inside the saved profile, matching it with the configured entries by
 * turret type. Nearly every method reaches its state through GetOrCreateState, so even a query
 * such as IsUnlocked can append a record. A state's Level is an index into the entry's Levels,
 * with -1 for nothing bought. Unlocks have to be applied before TryUpgrade, which refuses a locked
 * turret.
 */
#include "Code/Other/TurretUpgradeService.h"

#include <algorithm>
#include <cstddef>

#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Data/SavedData.h"
#include "Code/SerializableClasses/TurretUpgradeState.h"

TurretUpgradeService::TurretUpgradeService(SavedData& saved, const TurretUpgradesConfig* cfg)
    : _saved(&saved), _cfg(cfg) {}

TurretUpgradeState& TurretUpgradeService::GetOrCreateState(PlaceableObjectType type) {
    auto& states = _saved->TurretUpgrades;
    for (auto& state : states)
        if (state.Type == type) return state;
    // The level is set explicitly because the type's own default is 0, which here would mean that
    // the first level is already bought.
    TurretUpgradeState created;
    created.Type = type;
    created.Unlocked = false;
    created.Level = -1;  // nothing bought yet
    states.push_back(created);
    return states.back();
}

// Can be repeated at no cost: levels already bought stay, and only values below -1 are raised to
// -1.
void TurretUpgradeService::EnsureDefaults(PlaceableObjectType turret1) {
    auto& state = GetOrCreateState(turret1);
    state.Unlocked = true;
    if (state.Level < -1) state.Level = -1;
}

void TurretUpgradeService::RefreshUnlocksByLocation(int currentLocationIndex) {
    if (!_cfg) return;
    for (const auto& entry : _cfg->Entries()) {
        if (!entry) continue;
        // Turrets still out of reach get a locked record too. The reference is used up within this
        // pass, since the next append may move the list.
        auto& state = GetOrCreateState(entry->TurretType);
        if (currentLocationIndex >= entry->UnlockAtLocationIndex) state.Unlocked = true;
    }
}

bool TurretUpgradeService::IsUnlocked(PlaceableObjectType type) { return GetOrCreateState(type).Unlocked; }

int TurretUpgradeService::GetLevel(PlaceableObjectType type) { return std::max(GetOrCreateState(type).Level, -1); }

bool TurretUpgradeService::TryUpgrade(PlaceableObjectType type, std::string& error) {
    error.clear();
    const TurretUpgradeData* entry = _cfg ? _cfg->GetEntry(type) : nullptr;
    if (!entry) {
        error = "No entry";
        return false;
    }
    // Fetched after the entry check, so a type without configuration adds no record here.
    auto& state = GetOrCreateState(type);
    if (!state.Unlocked) {
        error = "Locked";
        return false;
    }
    // A level below -1 counts as nothing bought, so the next level is never a negative index.
    const int next = std::max(state.Level, -1) + 1;
    // With three levels, a bought level of 2 makes next 3, which is past the end and refused.
    if (entry->Levels.empty() || next >= static_cast<int>(entry->Levels.size())) {
        error = "Max level";
        return false;
    }
    const int cost = entry->Levels[static_cast<std::size_t>(next)].Cost;
    if (_saved->Coins < cost) {
        error = "Not enough Coins";
        return false;
    }
    // Widened: a negative price pays, and a balance near the top stops there.
    _saved->Coins = static_cast<int>(std::min(static_cast<long long>(_saved->Coins) - cost, 2147483647LL));
    // Coins and level change only after every check has passed, so a refusal leaves both as they
    // were.
    state.Level = next;
    return true;
}

float TurretUpgradeService::GetDamageAdd(PlaceableObjectType type) {
    const TurretUpgradeData* entry = _cfg ? _cfg->GetEntry(type) : nullptr;
    if (!entry || entry->Levels.empty()) return 0.0f;
    const int level = GetOrCreateState(type).Level;
    if (level < -1) return 0.0f;
    // A saved level beyond the configured ones is capped: level 5 with three entries sums all
    // three. At -1 the loop does not run and the sum stays 0.
    const int last = std::min(level, static_cast<int>(entry->Levels.size()) - 1);
    float sum = 0.0f;
    for (int i = 0; i <= last; ++i) sum += entry->Levels[static_cast<std::size_t>(i)].DamageAdd;
    return sum;
}
