#pragma once
#include <string>
#include <vector>

#include "Code/Configs/TurretLevelData.h"
#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Fields.h"

// One upgradable turret: where it unlocks and its levels.
struct TurretUpgradeData {
    PlaceableObjectType TurretType = PlaceableObjectType::Turret1;
    std::string DisplayName{};
    std::string IconUnlocked{};  // sprite names; empty when none
    std::string IconLocked{};
    int UnlockAtLocationIndex = 0;          // the location from which the turret counts as unlocked
    std::vector<TurretLevelData> Levels{};  // the index is the level; element 0 is the base

    void Describe(Engine::Fields& f) {
        f("TurretType", TurretType)("DisplayName", DisplayName)("IconUnlocked", IconUnlocked)("IconLocked", IconLocked)(
            "UnlockAtLocationIndex", UnlockAtLocationIndex)("Levels", Levels);
    }
};
