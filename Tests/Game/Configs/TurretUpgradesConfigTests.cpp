/*
 * Checks that GetEntry finds the upgrade entry of a turret type in a list that may hold missing
 * elements. The first present match wins and nullptr means there is none. Found entries are
 * compared by address, since the look-up refers into the configuration.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Code/Configs/TurretUpgradesConfig.h"

namespace {

using Type = PlaceableObjectType;

// Sets only the type and the unlock location; the other members keep their defaults, and the
// look-up does not depend on them.
std::optional<TurretUpgradeData> Entry(Type type, int unlockAt) {
    TurretUpgradeData entry;
    entry.TurretType = type;
    entry.UnlockAtLocationIndex = unlockAt;
    return entry;
}

TEST(TurretUpgradesConfigTest, GetEntryGivesTheFirstPresentEntryOfTheType) {
    struct Case {
        const char* Name;
        std::vector<std::optional<TurretUpgradeData>> Entries;
        Type Query;
        // Missing elements count: Turret2 behind a nullopt and a Turret1 entry is expected at 2.
        int ExpectedIndex;  // -1: none
    };
    const Case cases[] = {
        {"no entries", {}, Type::Turret1, -1},
        {"a missing entry before the match is skipped",
         {std::nullopt, Entry(Type::Turret1, 0), Entry(Type::Turret2, 1)},
         Type::Turret2,
         2},
        {"the first of two entries of a type", {Entry(Type::Turret3, 2), Entry(Type::Turret3, 5)}, Type::Turret3, 0},
        {"no entry of the type", {Entry(Type::Turret1, 0), std::nullopt}, Type::Turret2, -1},
    };
    for (const auto& c : cases) {
        const TurretUpgradesConfig config({.Entries = c.Entries});
        const TurretUpgradeData* entry = config.GetEntry(c.Query);
        if (c.ExpectedIndex < 0) {
            EXPECT_EQ(entry, nullptr) << c.Name;
        } else {
            EXPECT_EQ(entry, &*config.Entries()[static_cast<std::size_t>(c.ExpectedIndex)]) << c.Name;
        }
    }
}

}  // namespace
