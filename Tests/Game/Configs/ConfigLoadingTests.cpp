/*
 * Loads small JSON files through the asset database and checks both the resulting config records
 * and the errors logged on the way. Each test writes its text into a temporary Config folder,
 * loads it as a typed record, then reads the record through its accessors. A log capture is opened
 * before the loads under test, so its error list tells a silent default from a reported problem.
 * The cases run from fully authored files to left-out members, null elements and enum values that
 * have no match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/Configs/GridConfig.h"
#include "Code/Configs/LevelsConfig.h"
#include "Code/Configs/LinksConfig.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Configs/PuzzleConfig.h"
#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Configs/ZombiesConfig.h"
#include "ConfigFolder.h"
#include "Engine/Core/Log.h"

namespace {

using ConfigTests::ConfigFolder;
using Engine::Color;
using Engine::LogCapture;
using Engine::LogLevel;

// Every member is authored with a value other than its default, so a member
// the record forgets to declare (or declares under another name) shows up.
TEST(ConfigLoadingTest, GridConfigReadsEveryMember) {
    ConfigFolder folder;
    // Has to exist before Load, or errors logged while reading would be missed and the empty check
    // below would prove nothing.
    LogCapture log;
    // The three colours use the three accepted spellings: an array, a hex string and an object
    // with named channels. The hex form has no alpha here and comes out opaque, so #00FF00 reads
    // as {0, 1, 0, 1}.
    auto grid = folder.Load<GridConfig>("GridConfig", R"({
        "GridSize": 6, "CellSize": 1.25, "CellPrefab": "Cell", "BlockedChance": 0.5,
        "CellAvailableColor": [0.1, 0.2, 0.3, 0.4],
        "CellBlockedColor": "#00FF00",
        "CellHighlightColor": {"r": 0.5, "g": 0.6, "b": 0.7, "a": 0.9}
    })");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(grid->GridSize(), 6);
    EXPECT_FLOAT_EQ(grid->CellSize(), 1.25f);
    EXPECT_EQ(grid->CellPrefab(), "Cell");
    EXPECT_FLOAT_EQ(grid->BlockedChance(), 0.5f);
    EXPECT_EQ(grid->CellAvailableColor(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(grid->CellBlockedColor(), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(grid->CellHighlightColor(), (Color{0.5f, 0.6f, 0.7f, 0.9f}));
}

// Walks one location, one level, one wave and one entry, so a nested record that fails to read its
// members is caught at its own depth.
TEST(ConfigLoadingTest, LevelsConfigReadsEveryMemberOfItsNestedRecords) {
    ConfigFolder folder;
    LogCapture log;
    // The two modes are spelled differently on purpose: GeneratorMode by name and BlocksMode by
    // the number 1, and both have to read as Random.
    auto levels = folder.Load<LevelsConfig>("LevelsConfig", R"({"Locations": [{
        "SceneIndex": 3, "LocationName": "Docks",
        "Levels": [{
            "GridSize": 7, "GeneratorMode": "Random", "GeneratorManualXY": {"x": 4, "y": 1},
            "BlocksMode": 1, "ManualBlockedCells": {"Objects": [{"x": 0, "y": 6}, {"x": 5, "y": 2}]},
            "RandomBlocksCount": 4, "BuildingPrefab": "BuildingDocks", "SurvivorsPrefab": "Survivors",
            "StartingCombatCoins": 31, "WinRewardCoins": 120, "DefeatRewardPercentage": 45,
            "Waves": [{"StartDelay": 2.5, "BetweenSpawns": 0.75, "Entries": [
                {"Zombie": {"ZombiePrefab": "ZombieBrute", "Income": 6}, "Count": 3}]}]
        }]
    }]})");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    ASSERT_EQ(levels->Locations().size(), 1u);
    const LocationData* location = levels->LocationAt(0);
    // The look-up gives a pointer that is null for an absent element, so an ASSERT stops the test
    // here before the pointer is followed.
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->SceneIndex(), 3);
    EXPECT_EQ(location->LocationName(), "Docks");
    const LevelData* level = location->LevelAt(0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GridSize(), 7);
    EXPECT_EQ(level->GeneratorMode(), PlacementMode::Random);
    EXPECT_EQ(level->GeneratorManualXY(), (GridCell{4, 1}));
    EXPECT_EQ(level->BlocksMode(), PlacementMode::Random);
    // The cells keep the order they have in the file.
    EXPECT_EQ(level->ManualBlockedCells().Objects(), (std::vector<GridCell>{{0, 6}, {5, 2}}));
    EXPECT_EQ(level->RandomBlocksCount(), 4);
    EXPECT_EQ(level->BuildingPrefab(), "BuildingDocks");
    EXPECT_EQ(level->SurvivorsPrefab(), "Survivors");
    EXPECT_EQ(level->StartingCombatCoins(), 31);
    EXPECT_EQ(level->WinRewardCoins(), 120);
    EXPECT_EQ(level->DefeatRewardPercentage(), 45);
    const WaveData* wave = level->WaveAt(0);
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->StartDelay(), 2.5f);
    EXPECT_FLOAT_EQ(wave->BetweenSpawns(), 0.75f);
    ASSERT_EQ(wave->Entries().size(), 1u);
    // Entries are optional elements; an empty one has to stop the test before its fields are read.
    ASSERT_TRUE(wave->Entries()[0]);
    EXPECT_EQ(wave->Entries()[0]->Zombie.ZombiePrefab, "ZombieBrute");
    EXPECT_EQ(wave->Entries()[0]->Zombie.Income, 6);
    EXPECT_EQ(wave->Entries()[0]->Count, 3);
}

TEST(ConfigLoadingTest, ItemAndUpgradeRecordsReadEveryMember) {
    ConfigFolder folder;
    LogCapture log;
    // The first item carries all four blocks although its type is a turret, which shows that
    // reading a block does not depend on the type.
    auto items = folder.Load<PlaceableItemsConfig>("PlaceableItemsConfig", R"({"Items": [{
        "Type": "Turret2", "DisplayName": "Scatter Gun", "Icon2D": "Icon_Turret2", "Prefab3D": "Turret2",
        "Weight": 3, "PlaceableByPlayer": false, "CombatCost": 16, "SellRefundPercent": 25,
        "Turret": {"CostPerShot": 1.5, "Range": 6.0, "FireRate": 2.0, "Damage": 4.0},
        "Solar": {"RatePerSec": 0.0},
        "Wire": {"Level": 3},
        "Multiplier": {"Factor": 1.5}
    }, {"Type": 3000}]})");
    auto upgrades = folder.Load<TurretUpgradesConfig>("TurretUpgradesConfig", R"({"Entries": [{
        "TurretType": "Turret3", "DisplayName": "Rail Cannon", "IconUnlocked": "Icon_Turret3",
        "IconLocked": "Icon_Turret3_Locked", "UnlockAtLocationIndex": 2,
        "Levels": [{"Cost": 0, "DamageAdd": 3.0}, {"Cost": 80, "DamageAdd": 5.5}]
    }]})");
    // One capture covers both loads, so an error in either file fails here.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    ASSERT_EQ(items->Items().size(), 2u);
    ASSERT_TRUE(items->Items()[0]);
    const PlaceableItemData& item = *items->Items()[0];
    EXPECT_EQ(item.Type(), PlaceableObjectType::Turret2);
    EXPECT_EQ(item.DisplayName(), "Scatter Gun");
    EXPECT_EQ(item.Icon2D(), "Icon_Turret2");
    EXPECT_EQ(item.Prefab3D(), "Turret2");
    EXPECT_EQ(item.Weight(), 3);
    EXPECT_FALSE(item.PlaceableByPlayer());
    EXPECT_EQ(item.CombatCost(), 16);
    EXPECT_EQ(item.SellRefundPercent(), 25);
    // Each block is optional, so its presence is asserted before a value is read from it.
    ASSERT_TRUE(item.Turret());
    EXPECT_FLOAT_EQ(item.Turret()->CostPerShot(), 1.5f);
    EXPECT_FLOAT_EQ(item.Turret()->Range(), 6.0f);
    EXPECT_FLOAT_EQ(item.Turret()->FireRate(), 2.0f);
    EXPECT_FLOAT_EQ(item.Turret()->Damage(), 4.0f);
    ASSERT_TRUE(item.Solar());
    // Zero is a useful authored value here because a Solar block left empty gets a rate of 1.
    EXPECT_FLOAT_EQ(item.Solar()->RatePerSec(), 0.0f);
    ASSERT_TRUE(item.Wire());
    EXPECT_EQ(item.Wire()->Level(), 3);
    ASSERT_TRUE(item.Multiplier());
    EXPECT_FLOAT_EQ(item.Multiplier()->Factor(), 1.5f);
    // This element gives only its type, and no error was logged, so the other members of an item
    // may be left out.
    ASSERT_TRUE(items->Items()[1]);
    EXPECT_EQ(items->Items()[1]->Type(), PlaceableObjectType::Multiplier);  // a type may be written as its number

    ASSERT_EQ(upgrades->Entries().size(), 1u);
    // Finds the entry by turret type instead of by position, which also proves that the type name
    // was read correctly.
    const TurretUpgradeData* entry = upgrades->GetEntry(PlaceableObjectType::Turret3);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->DisplayName, "Rail Cannon");
    EXPECT_EQ(entry->IconUnlocked, "Icon_Turret3");
    EXPECT_EQ(entry->IconLocked, "Icon_Turret3_Locked");
    EXPECT_EQ(entry->UnlockAtLocationIndex, 2);
    ASSERT_EQ(entry->Levels.size(), 2u);
    // The second element is checked because it has a non-zero cost and its own damage value, so
    // reading the first one twice would fail.
    EXPECT_EQ(entry->Levels[1].Cost, 80);
    EXPECT_FLOAT_EQ(entry->Levels[1].DamageAdd, 5.5f);
}

TEST(ConfigLoadingTest, PuzzleZombiesAndLinksReadEveryMember) {
    ConfigFolder folder;
    // PuzzleConfig names its items config by a string. The registered loader and the Items file
    // are both in place before the puzzle is loaded, so that the name can be turned into a record.
    folder.Assets().RegisterRecordLoader<PlaceableItemsConfig>("Config");
    folder.Load<PlaceableItemsConfig>("Items", R"({"Items": [{"Type": "Wire", "CombatCost": 2}]})");
    // Opened after the Items file is loaded, so only errors from the three loads below, and from
    // following the puzzle's reference, are caught.
    LogCapture log;
    auto puzzle = folder.Load<PuzzleConfig>("PuzzleConfig", R"({
        "ItemsPerBuildRound": 5, "ItemsConfig": "Items", "RefreshCost": 7, "GeneratorPrefab": "Generator",
        "GeneratorRatePerSec": 2.5, "WireLevelEps": [1.5, 3.0], "RandomSearchMaxAttempts": 50
    })");
    auto zombies = folder.Load<ZombiesConfig>("ZombiesConfig",
                                              R"({"ZombiesData": [{"ZombiePrefab": "ZombieRunner", "Income": 3}]})");
    auto links = folder.Load<LinksConfig>("LinksConfig", R"({
        "PrivacyPolicy": "https://a.example/privacy", "TermsOfService": "https://a.example/terms",
        "Support": "mailto:help@a.example"
    })");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    EXPECT_EQ(puzzle->ItemsPerBuildRound(), 5);
    // The reference has to be tested before it is followed; it is empty when no record stands
    // behind it.
    ASSERT_TRUE(puzzle->ItemsConfig());
    // The reference carries the bare name, without the folder or the .json ending.
    EXPECT_EQ(puzzle->ItemsConfig().Name(), "Items");
    // Reading a cost of 2 through the reference proves that it leads to the file written above and
    // not to an empty default config.
    EXPECT_EQ(puzzle->ItemsConfig()->GetRequired(PlaceableObjectType::Wire).CombatCost(), 2);
    EXPECT_EQ(puzzle->RefreshCost(), 7);
    EXPECT_EQ(puzzle->GeneratorPrefab(), "Generator");
    EXPECT_FLOAT_EQ(puzzle->GeneratorRatePerSec(), 2.5f);
    // An authored list replaces the default one instead of extending it: two values are read,
    // while the default has four.
    EXPECT_EQ(puzzle->WireLevelEps(), (std::vector<float>{1.5f, 3.0f}));
    EXPECT_EQ(puzzle->RandomSearchMaxAttempts(), 50);

    ASSERT_EQ(zombies->ZombiesData().size(), 1u);
    EXPECT_EQ(zombies->ZombiesData()[0].ZombiePrefab, "ZombieRunner");
    EXPECT_EQ(zombies->ZombiesData()[0].Income, 3);

    EXPECT_EQ(links->PrivacyPolicy(), "https://a.example/privacy");
    EXPECT_EQ(links->TermsOfService(), "https://a.example/terms");
    EXPECT_EQ(links->Support(), "mailto:help@a.example");
}

// A member left out keeps the default a new record has, also for records made
// on the way down (a level inside a location, a block inside an item); only a
// member the record requires is reported.
TEST(ConfigLoadingTest, MembersLeftOutKeepTheDefaultsOfANewRecord) {
    ConfigFolder folder;
    LogCapture log;
    // The level and the wave are written as nearly empty objects, so their defaults come from
    // records created during reading and not from the outer config.
    auto levels = folder.Load<LevelsConfig>("LevelsConfig", R"({"Locations": [{"Levels": [{"Waves": [{}]}]}]})");
    // The empty blocks are split over two items so that each item also has blocks that were never
    // written, which lets the test compare an empty block with an absent one.
    auto items = folder.Load<PlaceableItemsConfig>("PlaceableItemsConfig",
                                                   R"({"Items": [{"Type": "Wire", "Wire": {}, "Multiplier": {}},
                                                                 {"Type": "SolarPanel", "Solar": {}, "Turret": {}}]})");
    auto grid = folder.Load<GridConfig>("GridConfig", "{}");
    auto puzzle = folder.Load<PuzzleConfig>("PuzzleConfig", "{}");
    // The whole list is compared, so a second error would fail too. SurvivorsPrefab is also left
    // out but is not reported, and neither is the puzzle's missing ItemsConfig. The path names the
    // element by list and index, which is where an author has to look.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Assets/Config/LevelsConfig.json: $.Locations[0].Levels[0]: missing member "
                                        "'BuildingPrefab', which is required"}));

    const LevelData& level = *levels->LocationAt(0)->LevelAt(0);
    EXPECT_EQ(levels->LocationAt(0)->SceneIndex(), 0);
    // A level's own default size is 5, while GridConfig further down defaults to 8; the two are
    // separate settings.
    EXPECT_EQ(level.GridSize(), 5);
    EXPECT_EQ(level.GeneratorMode(), PlacementMode::Manual);
    EXPECT_EQ(level.GeneratorManualXY(), (GridCell{0, 0}));
    EXPECT_EQ(level.BlocksMode(), PlacementMode::Manual);
    EXPECT_TRUE(level.ManualBlockedCells().Objects().empty());
    EXPECT_EQ(level.RandomBlocksCount(), 0);
    // The reported member does not stop the load: the level is still there, with an empty prefab
    // name.
    EXPECT_EQ(level.BuildingPrefab(), "");
    EXPECT_EQ(level.StartingCombatCoins(), 22);
    EXPECT_EQ(level.WinRewardCoins(), 0);
    EXPECT_EQ(level.DefeatRewardPercentage(), 30);
    EXPECT_FLOAT_EQ(level.WaveAt(0)->BetweenSpawns(), 0.5f);
    // The wave was written as {}, so it exists but has no entries to add up.
    EXPECT_EQ(level.WaveAt(0)->TotalCount(), 0);

    const PlaceableItemData& wire = *items->Items()[0];
    EXPECT_EQ(wire.Weight(), 1);
    EXPECT_EQ(wire.SellRefundPercent(), 50);
    EXPECT_FALSE(wire.Turret());  // a block that is not authored stays absent
    EXPECT_FALSE(wire.Solar());
    // An empty object still creates the block, filled with its defaults, in contrast to the Turret
    // and Solar blocks that were never written.
    ASSERT_TRUE(wire.Wire());
    EXPECT_EQ(wire.Wire()->Level(), 1);
    ASSERT_TRUE(wire.Multiplier());
    EXPECT_FLOAT_EQ(wire.Multiplier()->Factor(), 2.0f);

    const PlaceableItemData& panel = *items->Items()[1];
    ASSERT_TRUE(panel.Solar());
    EXPECT_FLOAT_EQ(panel.Solar()->RatePerSec(), 1.0f);
    ASSERT_TRUE(panel.Turret());
    EXPECT_FLOAT_EQ(panel.Turret()->CostPerShot(), 1.0f);
    EXPECT_FLOAT_EQ(panel.Turret()->Range(), 8.0f);
    EXPECT_FLOAT_EQ(panel.Turret()->FireRate(), 1.0f);
    EXPECT_FLOAT_EQ(panel.Turret()->Damage(), 1.0f);

    EXPECT_EQ(grid->GridSize(), 8);
    EXPECT_FLOAT_EQ(grid->CellSize(), 1.0f);
    EXPECT_EQ(grid->CellAvailableColor(), (Color{0.23f, 0.2f, 0.25f, 0.3f}));
    EXPECT_EQ(grid->CellBlockedColor(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(grid->CellHighlightColor(), (Color{1.0f, 1.0f, 0.2f, 0.8f}));

    EXPECT_EQ(puzzle->ItemsPerBuildRound(), 4);
    // With no name given, the reference stays empty, so code that uses it has to test it first.
    EXPECT_FALSE(puzzle->ItemsConfig());
    EXPECT_EQ(puzzle->RefreshCost(), 5);
    EXPECT_EQ(puzzle->WireLevelEps(), (std::vector<float>{1.0f, 2.0f, 4.0f, 8.0f}));
    EXPECT_EQ(puzzle->RandomSearchMaxAttempts(), 200);
}

// A null element is reported and stays missing, so the look-ups pass over it
// instead of finding a made-up default record.
TEST(ConfigLoadingTest, NullElementsStayMissing) {
    ConfigFolder folder;
    LogCapture log;
    auto items = folder.Load<PlaceableItemsConfig>("PlaceableItemsConfig",
                                                   R"({"Items": [null, {"Type": "Wire", "CombatCost": 2}]})");
    auto upgrades =
        folder.Load<TurretUpgradesConfig>("TurretUpgradesConfig", R"({"Entries": [null, {"TurretType": "Turret1"}]})");
    // The two raw strings are joined by the compiler into one JSON text. BuildingPrefab is given
    // because leaving it out would add an unrelated error to the list compared at the end.
    auto levels = folder.Load<LevelsConfig>(
        "LevelsConfig",
        R"({"Locations": [null, {"Levels": [{"BuildingPrefab": "B", )"
        R"("Waves": [{"Entries": [{"Count": 2}, null]}]}]}]})");

    // The null element keeps its place in the list, so the indices of the elements after it do not
    // shift.
    ASSERT_EQ(items->Items().size(), 2u);
    EXPECT_FALSE(items->Items()[0]);
    const PlaceableItemData* found = nullptr;
    EXPECT_FALSE(items->TryGet(PlaceableObjectType::Turret1, found));  // a default record would be a Turret1
    // Shows that the failed look-up was about the type and not the null: the search passes slot 0
    // and finds the wire in slot 1.
    ASSERT_TRUE(items->TryGet(PlaceableObjectType::Wire, found));
    EXPECT_EQ(found->CombatCost(), 2);

    // Compares addresses, so the result has to be the element in slot 1 itself; a default record
    // made up for slot 0 could not pass.
    EXPECT_EQ(upgrades->GetEntry(PlaceableObjectType::Turret1), &*upgrades->Entries()[1]);

    EXPECT_EQ(levels->LocationAt(0), nullptr);
    // Index 1 is the second location in the file, since the null before it still counts.
    const WaveData& wave = *levels->LocationAt(1)->LevelAt(0)->WaveAt(0);
    ASSERT_EQ(wave.Entries().size(), 2u);
    EXPECT_FALSE(wave.Entries()[1]);
    // The entry with count 2 is added and the null one is skipped, giving 2.
    EXPECT_EQ(wave.TotalCount(), 2);

    const auto errors = log.Texts(LogLevel::Error);
    // The errors come in load order, and within LevelsConfig in the order of the elements, so the
    // vector depends on the order of the three loads above.
    const std::vector<std::string> expected = {
        "Assets/Config/PlaceableItemsConfig.json: $.Items[0]: expected an object, got null",
        "Assets/Config/TurretUpgradesConfig.json: $.Entries[0]: expected an object, got null",
        "Assets/Config/LevelsConfig.json: $.Locations[0]: expected an object, got null",
        "Assets/Config/LevelsConfig.json: $.Locations[1].Levels[0].Waves[0].Entries[1]: expected an object, got null",
    };
    EXPECT_EQ(errors, expected);
}

TEST(ConfigLoadingTest, UnknownEnumNameIsReportedAndKeepsTheDefault) {
    ConfigFolder folder;
    LogCapture log;
    // Only GeneratorMode is wrong. BlocksMode follows it with a valid name to show that one bad
    // member does not end the reading of its record.
    auto levels = folder.Load<LevelsConfig>(
        "LevelsConfig",
        R"({"Locations": [{"Levels": [{"GeneratorMode": "Somewhere", "BlocksMode": "Random", )"
        R"("BuildingPrefab": "B"}]}]})");
    auto items = folder.Load<PlaceableItemsConfig>("PlaceableItemsConfig", R"({"Items": [{"Type": "Laser"}]})");

    const LevelData& level = *levels->LocationAt(0)->LevelAt(0);
    EXPECT_EQ(level.GeneratorMode(), PlacementMode::Manual);
    EXPECT_EQ(level.BlocksMode(), PlacementMode::Random);
    // The item itself is kept, so a misspelled type leaves a Turret1 in the list and only the log
    // tells of it.
    EXPECT_EQ(items->Items()[0]->Type(), PlaceableObjectType::Turret1);
    // The message gives the path, the refused text and the names that would be accepted, in the
    // order of the enum's list.
    const std::vector<std::string> expected = {
        "Assets/Config/LevelsConfig.json: $.Locations[0].Levels[0].GeneratorMode: unknown value 'Somewhere' "
        "(expected one of: Manual, Random)",
        "Assets/Config/PlaceableItemsConfig.json: $.Items[0].Type: unknown value 'Laser' "
        "(expected one of: Turret1, Turret2, Turret3, SolarPanel, Wire, Multiplier, Generator)",
    };
    EXPECT_EQ(log.Texts(LogLevel::Error), expected);
}


// A placement mode without a name still means something (it places nothing), so
// its number is read as it stands; an item type has no such meaning and is refused.
TEST(ConfigLoadingTest, UnnamedPlacementModesAreReadAsTheyStandWhileOtherEnumsRefuseThem) {
    ConfigFolder folder;
    LogCapture log;
    // Neither 2 nor -1 has a name in the mode enum, which knows Manual and Random; the second
    // level also uses 1 to show a named number beside an unnamed one.
    auto levels = folder.Load<LevelsConfig>(
        "LevelsConfig",
        R"({"Locations": [{"Levels": [{"GeneratorMode": 2, "BlocksMode": 2, "BuildingPrefab": "B"},)"
        R"({"GeneratorMode": -1, "BlocksMode": 1, "BuildingPrefab": "B"}]}]})");
    auto items = folder.Load<PlaceableItemsConfig>("PlaceableItemsConfig", R"({"Items": [{"Type": 7}]})");

    // The casts build the same unnamed values that the reader has to keep, so 2 has to come back
    // as 2 and must not fall back to Manual.
    const struct {
        int Level;
        PlacementMode Generator, Blocks;
    } cases[] = {
        {0, static_cast<PlacementMode>(2), static_cast<PlacementMode>(2)},
        {1, static_cast<PlacementMode>(-1), PlacementMode::Random},
    };
    for (const auto& c : cases) {
        const LevelData& level = *levels->LocationAt(0)->LevelAt(c.Level);
        EXPECT_EQ(level.GeneratorMode(), c.Generator) << "level " << c.Level;
        EXPECT_EQ(level.BlocksMode(), c.Blocks) << "level " << c.Level;
    }
    // The number 7 is dropped and the type keeps its default, as it does for an unknown name.
    EXPECT_EQ(items->Items()[0]->Type(), PlaceableObjectType::Turret1);
    // This single message is the complete list, which proves that the unnamed modes above were
    // read without a report.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Assets/Config/PlaceableItemsConfig.json: $.Items[0].Type: no value numbered 7 "
                                       "(expected one of: Turret1, Turret2, Turret3, SolarPanel, Wire, Multiplier, "
                                       "Generator)"});
}

}  // namespace
