/*
 * Finds a turret's upgrade entry by type, skipping missing elements; with duplicate types the
 * earliest wins, and no match gives nullptr.
 */
#include "Code/Configs/TurretUpgradesConfig.h"

#include "Code/Configs/OptionalRecordList.h"

const TurretUpgradeData* TurretUpgradesConfig::GetEntry(PlaceableObjectType type) const {
    for (const auto& entry : _values.Entries)
        if (entry && entry->TurretType == type) return &*entry;
    return nullptr;
}

void TurretUpgradesConfig::Describe(Engine::Fields& f) {
    OptionalRecordList<TurretUpgradeData>::Field(f, "Entries", _values.Entries);
}
