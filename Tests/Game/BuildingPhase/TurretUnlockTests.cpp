/*
 * Checks which turrets are open for a saved location, which of them reach the hand, and how
 * upgrades are bought and added up as damage. The tests on the phase fixture fill in the records
 * and then call Start, whose Init updates the saved turret states. The service tests skip the
 * container and build the service directly over a SavedData and a config. Both kinds read results
 * from the same saved list, which the code under test changes in place.
 */
#include <set>
#include <string>

#include "BuildingPhaseFixture.h"
#include "Code/Other/TurretUpgradeService.h"

namespace BuildingPhaseTests {
namespace {

// Level is an index into the entry's Levels: -1 means nothing bought, 0 the base level.
TurretUpgradeState State(Type type, bool unlocked, int level) {
    TurretUpgradeState state;
    state.Type = type;
    state.Unlocked = unlocked;
    state.Level = level;
    return state;
}

// Turns the list into one string, so a single comparison covers type, lock, level and order, and a
// failure prints both lists readably. An open state at level -1 ends in " open -1}".
std::string Describe(const std::vector<TurretUpgradeState>& states) {
    std::string text;
    for (const auto& s : states)
        text += "{" + ToString(s.Type) + (s.Unlocked ? " open " : " locked ") + std::to_string(s.Level) + "}";
    return text;
}

struct UnlockCase {
    const char* Name;
    int Location;
    // False leaves the upgrades record unbound, so the system has to start without one.
    bool Configured;
    // Order and duplicates count in both lists: existing states keep their places and missing ones
    // are appended.
    std::vector<TurretUpgradeState> Before;
    std::vector<TurretUpgradeState> After;
};

// Configured: Turret1 from location 0, a missing entry, Turret2 from 1, Turret3 from 2.
const UnlockCase UnlockCases[] = {
    {"fresh profile at the first location",
     0,
     true,
     {},
     {State(Type::Turret1, true, -1), State(Type::Turret2, false, -1), State(Type::Turret3, false, -1)}},
    {"second location unlocks the second turret",
     1,
     true,
     {},
     {State(Type::Turret1, true, -1), State(Type::Turret2, true, -1), State(Type::Turret3, false, -1)}},
    {"past the last location everything is open",
     7,
     true,
     {},
     {State(Type::Turret1, true, -1), State(Type::Turret2, true, -1), State(Type::Turret3, true, -1)}},
    {"an unlocked turret is never locked again; new states go to the end",
     0,
     true,
     {State(Type::Turret3, true, 2)},
     {State(Type::Turret3, true, 2), State(Type::Turret1, true, -1), State(Type::Turret2, false, -1)}},
    {"the first turret is opened and its broken level repaired",
     0,
     true,
     {State(Type::Turret1, false, -4), State(Type::Turret2, false, 1)},
     {State(Type::Turret1, true, -1), State(Type::Turret2, false, 1), State(Type::Turret3, false, -1)}},
    {"bought levels stay; only the first state of a type counts",
     2,
     true,
     {State(Type::Turret2, false, 3), State(Type::Turret2, false, 0), State(Type::Turret1, true, 4)},
     {State(Type::Turret2, true, 3), State(Type::Turret2, false, 0), State(Type::Turret1, true, 4),
      State(Type::Turret3, true, -1)}},
    {"without configuration only the first turret", 5, false, {}, {State(Type::Turret1, true, -1)}},
};

// A turret opens when its entry's location is not above the saved one. At location 1, Turret2
// (from 1) opens and Turret3 (from 2) stays locked.
TEST_F(BuildingPhaseFixture, InitBringsTheUnlocksInStepWithTheLocation) {
    for (const auto& c : UnlockCases) {
        SCOPED_TRACE(c.Name);
        // The fixture's members outlive a pass of the loop, so both branches set Turrets;
        // otherwise a case would inherit the previous configuration.
        if (c.Configured)
            Turrets = TurretUpgradesConfig::Values{
                .Entries = {Entry(Type::Turret1, 0), std::nullopt, Entry(Type::Turret2, 1), Entry(Type::Turret3, 2)}};
        else
            Turrets.reset();
        // Start binds the address of Saved, so the profile is refilled in place and must be ready
        // before Start, where Init already updates the unlocks.
        Saved = SavedData{};
        Saved.Location = c.Location;
        Saved.TurretUpgrades = c.Before;
        // Unlocking by location must be free, so the balance is compared across Start.
        const int coins = Saved.Coins;
        Start();

        ASSERT_EQ(Describe(Saved.TurretUpgrades), Describe(c.After));
        EXPECT_EQ(Saved.Coins, coins);
        // Start replaces the container before it replaces the group, so the old group has to be
        // destroyed first. After the last case the reset also keeps TearDown from destroying it a
        // second time.
        group->Destroy();
        group.reset();
    }
}

TEST_F(BuildingPhaseFixture, OnlyTurretsOfTheReachedLocationAreDealt) {
    Items = PlaceableItemsConfig::Values{.Items = {Item(Type::Turret1), Item(Type::Turret2), Item(Type::Turret3)}};
    Turrets = TurretUpgradesConfig::Values{.Entries = {Entry(Type::Turret2, 1), Entry(Type::Turret3, 2)}};
    // With 50 cards and two open turrets of equal weight, a hand that misses one of them is
    // practically impossible, and the fixture's fixed seed makes the deal repeatable.
    Puzzle = PuzzleConfig::Values{.ItemsPerBuildRound = 50};
    Saved.Location = 1;
    Start([](SessionData& s) { s.CurrentWaveIndex = 3; });
    events->PhaseRequested.Invoke(GamePhase::Build);
    const auto hand = HandTypes();
    // The set drops duplicates, so the hand is compared by the types in it. Turret1 belongs there
    // although it has no entry, while Turret3 needs location 2.
    const std::set<Type> dealt(hand.begin(), hand.end());
    EXPECT_EQ(dealt, (std::set<Type>{Type::Turret1, Type::Turret2}));

    const PlaceableItemData wire({.Type = Type::Wire});
    EXPECT_FALSE(system->IsTurretUnlocked(wire)) << "only turrets are unlocked";
    EXPECT_FALSE(BuildingPhaseSystem::IsTurret(wire));
    EXPECT_TRUE(BuildingPhaseSystem::IsTurret(PlaceableItemData({.Type = static_cast<Type>(999)})));
    EXPECT_FALSE(BuildingPhaseSystem::IsTurret(PlaceableItemData({.Type = static_cast<Type>(-1)})))
        << "read as unsigned";
}

// ---- The service's purchase and damage helpers ----

struct ServiceFixture : ::testing::Test {
    // Members are built in declaration order, and the service takes both saved and cfg, so it has
    // to stay last.
    SavedData saved;
    // Each level is a price and a damage bonus: Turret1 costs 0, 40 and 90 and adds 1, 2 and 3.
    // Turret2 has an entry without levels and Turret3 has no entry, which gives the two refusals
    // of that kind.
    TurretUpgradesConfig cfg{
        {.Entries = {Entry(Type::Turret1, 0, {{0, 1.0f}, {40, 2.0f}, {90, 3.0f}}), Entry(Type::Turret2, 0)}}};
    TurretUpgradeService service{saved, &cfg};
};

struct UpgradeCase {
    const char* Name;
    Type Turret;
    std::vector<TurretUpgradeState> States;
    int Coins;
    bool Bought;
    // The text expected in the out parameter; it is empty after a purchase.
    std::string Error;
    int CoinsAfter;
    int LevelAfter;
};

// The price is that of the next level. From level 0 the next is 1 at 40 coins, so 39 is refused
// and 40 leaves 0. From level 2 the next would be 3, past the three configured levels. Level -6 is
// treated as -1, so the next is 0, which is free.
const UpgradeCase UpgradeCases[] = {
    {"no entry", Type::Turret3, {State(Type::Turret3, true, 0)}, 100, false, "No entry", 100, 0},
    {"locked", Type::Turret1, {State(Type::Turret1, false, 0)}, 100, false, "Locked", 100, 0},
    {"entry without levels", Type::Turret2, {State(Type::Turret2, true, -1)}, 100, false, "Max level", 100, -1},
    {"at the last level", Type::Turret1, {State(Type::Turret1, true, 2)}, 100, false, "Max level", 100, 2},
    {"one coin too few", Type::Turret1, {State(Type::Turret1, true, 0)}, 39, false, "Not enough Coins", 39, 0},
    {"exactly the price", Type::Turret1, {State(Type::Turret1, true, 0)}, 40, true, "", 0, 1},
    {"from nothing bought to the base level", Type::Turret1, {State(Type::Turret1, true, -1)}, 0, true, "", 0, 0},
    {"a level below -1 counts as nothing bought", Type::Turret1, {State(Type::Turret1, true, -6)}, 0, true, "", 0, 0},
};

TEST_F(ServiceFixture, TryUpgradePaysForTheNextLevel) {
    for (const auto& c : UpgradeCases) {
        SCOPED_TRACE(c.Name);
        saved.TurretUpgrades = c.States;
        saved.Coins = c.Coins;
        // Starts non-empty to prove that a successful purchase clears the text.
        std::string error = "stale";
        EXPECT_EQ(service.TryUpgrade(c.Turret, error), c.Bought);
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(saved.Coins, c.CoinsAfter);
        // Every case lists a single state, so the front one belongs to the turret being upgraded.
        EXPECT_EQ(saved.TurretUpgrades.front().Level, c.LevelAfter);
    }
}

// A negative price pays coins out, and the balance stops at the largest int. 2147483637 + 50 would
// pass 2147483647, so it ends there. The lowest int as a price would give 2147483648 from 0, one
// too many, while -5 from 10 gives a plain 15.
TEST(TurretUpgradeServiceEdges, ANegativePriceNearTheLargestBalanceStopsAtIt) {
    const struct {
        int Cost;
        int Coins;
        int CoinsAfter;
    } cases[] = {{-50, 2147483647 - 10, 2147483647}, {-2147483647 - 1, 0, 2147483647}, {-5, 10, 15}};
    for (const auto& c : cases) {
        SavedData saved;
        TurretUpgradesConfig cfg{{.Entries = {Entry(Type::Turret1, 0, {{0, 1.0f}, {c.Cost, 2.0f}})}}};
        TurretUpgradeService service{saved, &cfg};
        // Level 0 is already bought, so the purchase uses the second entry, the one with the price
        // under test.
        saved.TurretUpgrades = {State(Type::Turret1, true, 0)};
        saved.Coins = c.Coins;
        std::string error;
        EXPECT_TRUE(service.TryUpgrade(Type::Turret1, error)) << error;
        EXPECT_EQ(saved.Coins, c.CoinsAfter) << c.Cost << " from " << c.Coins;
    }
}

// Level 1 gives 1 + 2 = 3 and level 2 gives 1 + 2 + 3 = 6. A level past the end, such as 9, adds
// what exists and stays at 6; negative levels add nothing.
TEST_F(ServiceFixture, DamageAddSumsTheLevelsUpToTheBoughtOne) {
    const std::pair<int, float> byLevel[] = {{-1, 0.0f}, {0, 1.0f}, {1, 3.0f}, {2, 6.0f}, {9, 6.0f}, {-2, 0.0f}};
    for (auto [level, damage] : byLevel) {
        saved.TurretUpgrades = {State(Type::Turret1, true, level)};
        EXPECT_FLOAT_EQ(service.GetDamageAdd(Type::Turret1), damage) << "level " << level;
    }
    saved.TurretUpgrades = {State(Type::Turret2, true, 3)};
    EXPECT_EQ(service.GetDamageAdd(Type::Turret2), 0.0f) << "no levels";
    EXPECT_EQ(service.GetDamageAdd(Type::Turret3), 0.0f) << "no entry";
}

TEST_F(ServiceFixture, QueriesCreateMissingStatesAndReportNegativeLevelsAsNothingBought) {
    // The query appends the missing state as locked at level -1, even though the entry opens at
    // location 0: asking does not apply the location rule.
    EXPECT_FALSE(service.IsUnlocked(Type::Turret2));
    ASSERT_EQ(saved.TurretUpgrades.size(), 1u);
    EXPECT_EQ(Describe(saved.TurretUpgrades), Describe({State(Type::Turret2, false, -1)}));

    saved.TurretUpgrades.push_back(State(Type::Turret3, true, -7));
    EXPECT_EQ(service.GetLevel(Type::Turret3), -1);
    EXPECT_EQ(saved.TurretUpgrades.back().Level, -7) << "reporting changes nothing";
    EXPECT_TRUE(service.IsUnlocked(Type::Turret3));
    // Still two states, because queries for a type already in the list add nothing.
    EXPECT_EQ(saved.TurretUpgrades.size(), 2u);
}

}  // namespace
}  // namespace BuildingPhaseTests
