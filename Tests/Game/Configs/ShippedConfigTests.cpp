/*
 * Loads the JSON configurations from the assets folder and checks that their values make a
 * playable game. Much of it concerns rules between files: waves name zombies that are listed,
 * locations point into the scene build list, and turrets unlock at locations that exist. Each test
 * loads its own records through the fixture's Load, which also turns logged errors into failures.
 * An edit to the data can therefore fail a test here with no change to the code.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>

#include "Code/Configs/GridConfig.h"
#include "Code/Configs/LevelsConfig.h"
#include "Code/Configs/LinksConfig.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Configs/PuzzleConfig.h"
#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Configs/ZombiesConfig.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Core/Log.h"

namespace {

using Engine::LogLevel;

// The configuration the game ships, read from the build's Assets folder the
// way the game reads it. Every file must load without a single error.
class ShippedConfigTest : public ::testing::Test {
protected:
    // Reads one file below Config into a record of type T. The log capture is opened before the
    // load so that it sees the errors logged meanwhile, and each of them becomes a failure of its
    // own. These failures are not fatal: the record is returned either way and the calling test
    // goes on.
    template <class T>
    std::shared_ptr<T> Load(const std::string& file) {
        Engine::LogCapture log;
        bool ok = false;
        auto record = _assets.LoadRecord<T>("Config/" + file, &ok);
        EXPECT_TRUE(ok) << file;
        for (const std::string& error : log.Texts(LogLevel::Error)) ADD_FAILURE() << error;
        return record;
    }

    // Built anew for each test, since gtest creates a fresh fixture object every time.
    Engine::AssetDatabase _assets{ROOF_ASSETS_DIR};
};

// Cells count from 0 on a square board of n by n. With n = 5, (4, 0) is inside and (5, 0) is not.
bool Inside(const GridCell& cell, int n) { return cell.X >= 0 && cell.Y >= 0 && cell.X < n && cell.Y < n; }

TEST_F(ShippedConfigTest, EveryLocationHasPlayableLevels) {
    auto levels = Load<LevelsConfig>("LevelsConfig.json");
    auto zombies = Load<ZombiesConfig>("ZombiesConfig.json");
    // Gathers the listed prefab names, which the wave entries are checked against further down. A
    // set drops repeats, so a size below that of the list reveals a duplicate.
    std::set<std::string> zombieKinds;
    for (const auto& z : zombies->ZombiesData()) {
        EXPECT_FALSE(z.ZombiePrefab.empty());
        EXPECT_GT(z.Income, 0) << z.ZombiePrefab;
        zombieKinds.insert(z.ZombiePrefab);
    }
    EXPECT_EQ(zombieKinds.size(), zombies->ZombiesData().size()) << "a zombie kind is listed twice";

    ASSERT_GE(levels->Locations().size(), 2u);
    std::string buildListText, buildListError;
    ASSERT_TRUE(_assets.ReadText("Scenes/BuildList.json", buildListText, buildListError)) << buildListError;
    // Only the number of entries is used: with 3 scenes in the list, a location may name scene 0,
    // 1 or 2.
    const auto buildList = nlohmann::json::parse(buildListText);
    std::set<int> scenes;
    for (std::size_t l = 0; l < levels->Locations().size(); ++l) {
        SCOPED_TRACE("location " + std::to_string(l));
        const LocationData* location = levels->LocationAt(static_cast<int>(l));
        // ASSERT leaves the test at once, which is needed here because the next lines dereference
        // the pointer. The EXPECT checks let the run go on and report further problems in the same
        // pass.
        ASSERT_NE(location, nullptr);
        EXPECT_FALSE(location->LocationName().empty());
        // Each location plays in a scene of the build list.
        EXPECT_GE(location->SceneIndex(), 0);
        EXPECT_LT(location->SceneIndex(), static_cast<int>(buildList.size()));
        EXPECT_TRUE(scenes.insert(location->SceneIndex()).second) << "two locations share a scene";
        ASSERT_GE(location->Levels().size(), 3u);
        for (std::size_t i = 0; i < location->Levels().size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i));
            const LevelData* level = location->LevelAt(static_cast<int>(i));
            ASSERT_NE(level, nullptr);
            const int n = level->GridSize();
            // Integer division, so boards of 4 and of 5 cells a side both have their centre at (2,
            // 2). Neither a manual generator nor a manual block may take this cell.
            const GridCell centre{n / 2, n / 2};
            EXPECT_GE(n, 3);
            EXPECT_FALSE(level->BuildingPrefab().empty());
            EXPECT_FALSE(level->SurvivorsPrefab().empty());
            EXPECT_GT(level->StartingCombatCoins(), 0);
            EXPECT_GT(level->WinRewardCoins(), 0);
            EXPECT_GE(level->DefeatRewardPercentage(), 0);
            EXPECT_LE(level->DefeatRewardPercentage(), 100);
            // The manual cell is checked only when the level uses it; in another mode its value is
            // left alone.
            if (level->GeneratorMode() == PlacementMode::Manual) {
                EXPECT_TRUE(Inside(level->GeneratorManualXY(), n)) << level->GeneratorManualXY().ToString();
                EXPECT_NE(level->GeneratorManualXY(), centre);
            }
            if (level->BlocksMode() == PlacementMode::Manual) {
                for (const GridCell& cell : level->ManualBlockedCells().Objects()) {
                    EXPECT_TRUE(Inside(cell, n)) << cell.ToString();
                    EXPECT_NE(cell, centre) << "a block on the centre cancels every manual block";
                    // A clash can be judged from the data only if the generator's cell is fixed
                    // there as well.
                    if (level->GeneratorMode() == PlacementMode::Manual) {
                        EXPECT_NE(cell, level->GeneratorManualXY()) << "a block on the generator is dropped";
                    }
                }
            } else {
                // The centre and the generator's cell can never be blocked.
                EXPECT_GT(level->RandomBlocksCount(), 0);
                // On the smallest board allowed, 3 by 3, this leaves at most 9 - 2 = 7 random
                // blocks.
                EXPECT_LE(level->RandomBlocksCount(), n * n - 2);
            }
            // An empty list would let the loop below pass without checking anything; the entries
            // of each wave are guarded in the same way.
            ASSERT_FALSE(level->Waves().empty());
            for (std::size_t w = 0; w < level->Waves().size(); ++w) {
                SCOPED_TRACE("wave " + std::to_string(w));
                const WaveData* wave = level->WaveAt(static_cast<int>(w));
                ASSERT_NE(wave, nullptr);
                EXPECT_GE(wave->StartDelay(), 0.0f);
                EXPECT_GT(wave->BetweenSpawns(), 0.0f);
                ASSERT_FALSE(wave->Entries().empty());
                for (const auto& entry : wave->Entries()) {
                    ASSERT_TRUE(entry);
                    EXPECT_GT(entry->Count, 0);
                    // The prefab name ties the entry to ZombiesConfig. The entry carries a zombie
                    // record of its own, income included, so that income is checked here in
                    // addition to the one in the list.
                    EXPECT_TRUE(zombieKinds.count(entry->Zombie.ZombiePrefab)) << entry->Zombie.ZombiePrefab;
                    EXPECT_GT(entry->Zombie.Income, 0);
                }
            }
        }
    }
}

// Adds up the zombies of all waves in a level. A missing wave adds nothing, and TotalCount leaves
// out negative entry counts.
int LevelZombies(const LevelData& level) {
    int total = 0;
    for (const auto& wave : level.Waves())
        if (wave) total += wave->TotalCount();
    return total;
}

// Difficulty is measured by the number of zombies alone; their kinds, the delays and the board do
// not enter into it.
TEST_F(ShippedConfigTest, DifficultyRisesFromAGentleFirstLevel) {
    auto levels = Load<LevelsConfig>("LevelsConfig.json");
    auto items = Load<PlaceableItemsConfig>("PlaceableItemsConfig.json");
    const LevelData& first = *levels->LocationAt(0)->LevelAt(0);

    // A new player can afford the starting turret and its wiring from the first coins.
    const int turret = items->GetRequired(PlaceableObjectType::Turret1).CombatCost();
    const int wire = items->GetRequired(PlaceableObjectType::Wire).CombatCost();
    // With a turret at 10 coins and a wire at 3, for example, the first level must start with at
    // least 10 + 2 * 3 = 16.
    EXPECT_GE(first.StartingCombatCoins(), turret + 2 * wire);

    // Carries the zombie count of the last level from one location to the next, so those counts
    // must rise strictly. Starting at 0, it asks only for at least one zombie in the first
    // location's last level.
    int previousLocationLast = 0;
    for (const auto& location : levels->Locations()) {
        ASSERT_TRUE(location);
        ASSERT_FALSE(location->Levels().empty());
        SCOPED_TRACE(location->LocationName());
        const LevelData& opening = *location->LevelAt(0);
        const LevelData& last = *location->LevelAt(static_cast<int>(location->Levels().size()) - 1);
        // Equality has to be allowed: for the first location, the opening level is the very level
        // it is compared with.
        EXPECT_GE(LevelZombies(opening), LevelZombies(first));
        EXPECT_GT(LevelZombies(last), LevelZombies(opening));
        EXPECT_GT(LevelZombies(last), previousLocationLast);
        previousLocationLast = LevelZombies(last);
    }
    // The loop above has asserted that each location is present, so only the levels are tested for
    // absence. The first level is left out by address, not by content: another level with the same
    // number of zombies is still compared, and fails.
    for (const auto& location : levels->Locations())
        for (const auto& level : location->Levels())
            if (level && &*level != &first) {
                EXPECT_GT(LevelZombies(*level), LevelZombies(first));
            }
}

TEST_F(ShippedConfigTest, EveryItemKindIsConfigured) {
    auto items = Load<PlaceableItemsConfig>("PlaceableItemsConfig.json");
    // A new item kind must be added here as well, or the size check after the loop fails once the
    // configuration contains it.
    const PlaceableObjectType kinds[] = {PlaceableObjectType::Turret1,  PlaceableObjectType::Turret2,
                                         PlaceableObjectType::Turret3,  PlaceableObjectType::SolarPanel,
                                         PlaceableObjectType::Wire,     PlaceableObjectType::Multiplier,
                                         PlaceableObjectType::Generator};
    for (PlaceableObjectType kind : kinds) {
        SCOPED_TRACE(ToString(kind));
        const PlaceableItemData* item = nullptr;
        ASSERT_TRUE(items->TryGet(kind, item));
        EXPECT_FALSE(item->DisplayName().empty());
        EXPECT_FALSE(item->Prefab3D().empty());
        EXPECT_GE(item->SellRefundPercent(), 0);
        EXPECT_LE(item->SellRefundPercent(), 100);
        if (kind == PlaceableObjectType::Generator) {
            // The generator stands on the board from the start and is never dealt.
            EXPECT_FALSE(item->PlaceableByPlayer());
            // Weight, cost, icon and parameter blocks are not required of the generator, so the
            // remaining checks are skipped.
            continue;
        }
        EXPECT_TRUE(item->PlaceableByPlayer());
        EXPECT_GT(item->Weight(), 0);
        EXPECT_GT(item->CombatCost(), 0);
        EXPECT_FALSE(item->Icon2D().empty());
        // Comparing the two booleans works in both directions: a turret without its block fails,
        // and so does a wire that carries a turret block.
        EXPECT_EQ(item->Turret().has_value(), item->IsTurret());
        EXPECT_EQ(item->Solar().has_value(), item->IsSolar());
        EXPECT_EQ(item->Wire().has_value(), item->IsWire());
        EXPECT_EQ(item->Multiplier().has_value(), item->IsMultiplier());
    }
    // Each kind was found above, so an equal size means exactly one item per kind, with no
    // duplicate and no missing element in the list.
    EXPECT_EQ(items->Items().size(), std::size(kinds));
    EXPECT_GE(items->GetRequired(PlaceableObjectType::Wire).Wire()->Level(), 1);
    EXPECT_GE(items->GetRequired(PlaceableObjectType::Multiplier).Multiplier()->Factor(), 1.0f);
    EXPECT_GT(items->GetRequired(PlaceableObjectType::SolarPanel).Solar()->RatePerSec(), 0.0f);
}

TEST_F(ShippedConfigTest, EachTurretUnlocksAtAConfiguredLocationWithRisingLevels) {
    auto upgrades = Load<TurretUpgradesConfig>("TurretUpgradesConfig.json");
    auto levels = Load<LevelsConfig>("LevelsConfig.json");
    // Together with the look-ups in the loop, three entries mean one for each turret and nothing
    // else.
    ASSERT_EQ(upgrades->Entries().size(), 3u);
    const PlaceableObjectType turrets[] = {PlaceableObjectType::Turret1, PlaceableObjectType::Turret2,
                                           PlaceableObjectType::Turret3};
    // Turrets may share an unlock location but may not unlock earlier than the one before them: 0,
    // 1, 1 passes and 0, 2, 1 fails.
    int previousUnlock = -1;
    for (PlaceableObjectType type : turrets) {
        SCOPED_TRACE(ToString(type));
        const TurretUpgradeData* entry = upgrades->GetEntry(type);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->IconUnlocked.empty());
        EXPECT_FALSE(entry->IconLocked.empty());
        // Progress never passes the last location, so a later unlock could never happen.
        EXPECT_LT(entry->UnlockAtLocationIndex, static_cast<int>(levels->Locations().size()));
        EXPECT_GE(entry->UnlockAtLocationIndex, previousUnlock);
        previousUnlock = entry->UnlockAtLocationIndex;
        // Two levels are the least that give the loop below something to compare.
        ASSERT_GE(entry->Levels.size(), 2u);
        EXPECT_GE(entry->Levels[0].DamageAdd, 1.0f);
        // Starts at 1 because each level is compared with the one before it. Cost and damage must
        // both rise strictly; the cost of level 0 itself is not limited.
        for (std::size_t i = 1; i < entry->Levels.size(); ++i) {
            EXPECT_GT(entry->Levels[i].Cost, entry->Levels[i - 1].Cost) << "level " << i;
            EXPECT_GT(entry->Levels[i].DamageAdd, entry->Levels[i - 1].DamageAdd) << "level " << i;
        }
    }
    // The first turret must be there from the start, as the difficulty test counts on buying it
    // with the first coins.
    EXPECT_EQ(upgrades->GetEntry(PlaceableObjectType::Turret1)->UnlockAtLocationIndex, 0);
}

// Links are only required to be filled in; their form is not checked.
TEST_F(ShippedConfigTest, BoardPuzzleAndLinksAreSet) {
    auto grid = Load<GridConfig>("GridConfig.json");
    auto puzzle = Load<PuzzleConfig>("PuzzleConfig.json");
    auto links = Load<LinksConfig>("LinksConfig.json");
    EXPECT_GT(grid->CellSize(), 0.0f);
    EXPECT_FALSE(grid->CellPrefab().empty());
    EXPECT_GT(puzzle->ItemsPerBuildRound(), 0);
    EXPECT_GT(puzzle->RefreshCost(), 0);
    EXPECT_FALSE(puzzle->GeneratorPrefab().empty());
    EXPECT_FALSE(links->PrivacyPolicy().empty());
    EXPECT_FALSE(links->TermsOfService().empty());
    EXPECT_FALSE(links->Support().empty());
}

}  // namespace
