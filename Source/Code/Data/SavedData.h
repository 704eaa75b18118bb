#pragma once
#include <algorithm>
#include <vector>

#include "Code/SerializableClasses/TurretUpgradeState.h"

// The player's progress and settings: one shared instance per run, changed in
// place by the owner of each field and written through SavingExtension.
class SavedData {
public:
    int Location = 0;  // zero-based; readers clamp it to the configured locations
    int Level = 0;     // zero-based within the location; readers clamp it too
    int Coins = 0;     // permanent coins
    bool IsSounds = true;
    bool IsMusic = true;
    bool IsVibration = true;
    // At most one entry per turret type. Held by value, so every reader can rely
    // on there being a list.
    std::vector<TurretUpgradeState> TurretUpgrades;

    // The bought level of a turret type: its first state's, 0 when negative or
    // when the type has no state.
    int TurretLevel(PlaceableObjectType type) const {
        for (const TurretUpgradeState& state : TurretUpgrades)
            if (state.Type == type) return std::max(state.Level, 0);
        return 0;
    }
};
