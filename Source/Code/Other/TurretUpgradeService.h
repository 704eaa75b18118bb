#pragma once
#include <string>

#include "Code/Enums/PlaceableObjectType.h"

class SavedData;
class TurretUpgradeState;
class TurretUpgradesConfig;

// Keeps the per-turret states of the saved profile: creates missing ones,
// unlocks turrets by the location reached and sells upgrade levels. It never
// saves; its changes reach storage with the profile's next save.
class TurretUpgradeService {
public:
    // `cfg` may be null: then only states created on demand exist.
    TurretUpgradeService(SavedData& saved, const TurretUpgradesConfig* cfg);

    // The first state of `type` in list order; a missing one is appended as
    // {type, locked, level -1}. The reference lasts until the next state is appended.
    TurretUpgradeState& GetOrCreateState(PlaceableObjectType type);
    // The first turret can always be dealt.
    void EnsureDefaults(PlaceableObjectType turret1);
    // Unlocks every configured turret whose location has been reached; never locks one.
    void RefreshUnlocksByLocation(int currentLocationIndex);

    bool IsUnlocked(PlaceableObjectType type);
    // Any negative level is reported as -1 (nothing bought).
    int GetLevel(PlaceableObjectType type);
    // Buys the next level for permanent coins. On refusal `error` says why:
    // "No entry", "Locked", "Max level" or "Not enough Coins".
    bool TryUpgrade(PlaceableObjectType type, std::string& error);
    // The summed DamageAdd of levels 0 up to the bought level.
    float GetDamageAdd(PlaceableObjectType type);

private:
    SavedData* _saved;
    const TurretUpgradesConfig* _cfg;
};
