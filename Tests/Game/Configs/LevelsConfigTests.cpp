/*
 * Tests how levels are found inside a LevelsConfig that is built in code, with no file or log
 * involved. One test asks for exact indices, where a bad index gives nullptr; another passes saved
 * indices through Clamped, which first moves them into range and then returns the indices together
 * with the records found there. Empty optionals stand for missing elements, which keep their index
 * in both cases.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Code/Configs/LevelsConfig.h"

namespace {

// The index look-ups of the three nested lists behave alike: a present element
// by its index, nullptr outside the list or for a missing element.
TEST(LevelsConfigTest, IndexLookUpsSkipMissingElementsAndRefuseOutOfRange) {
    // Each of the three lists holds one present and one missing element, so the same four indices
    // can test them alike.
    const LevelsConfig config(
        {.Locations = {
             LocationData(
                 {.SceneIndex = 2,
                  .LocationName = "Suburbs",
                  .Levels = {LevelData({.WinRewardCoins = 40, .Waves = {WaveData({.StartDelay = 3.0f}), std::nullopt}}),
                             std::nullopt}}),
             std::nullopt,
         }});
    struct Case {
        int Index;
        bool Present;
    };
    // -1 lies before the list, 0 is present, 1 is inside the list but missing, and 2 is just past
    // the end.
    const Case locations[] = {{-1, false}, {0, true}, {1, false}, {2, false}};
    for (const auto& c : locations) {
        const LocationData* location = config.LocationAt(c.Index);
        EXPECT_EQ(location != nullptr, c.Present) << "location " << c.Index;
        if (location) {
            // The look-up has to return the config's own element and not a copy, so the pointer is
            // valid only as long as the config. The cast is reached only for a non-null result.
            EXPECT_EQ(location, &*config.Locations()[static_cast<std::size_t>(c.Index)]);
        }
    }

    const LocationData& suburbs = *config.LocationAt(0);
    EXPECT_EQ(suburbs.SceneIndex(), 2);
    const Case levels[] = {{-1, false}, {0, true}, {1, false}, {2, false}};
    for (const auto& c : levels) EXPECT_EQ(suburbs.LevelAt(c.Index) != nullptr, c.Present) << "level " << c.Index;

    const LevelData& level = *suburbs.LevelAt(0);
    EXPECT_EQ(level.WinRewardCoins(), 40);
    const Case waves[] = {{-1, false}, {0, true}, {1, false}, {2, false}};
    for (const auto& c : waves) EXPECT_EQ(level.WaveAt(c.Index) != nullptr, c.Present) << "wave " << c.Index;
    EXPECT_FLOAT_EQ(level.WaveAt(0)->StartDelay(), 3.0f);
}

// Every reader of the saved progress takes its level through this one rule.
TEST(LevelsConfigTest, SavedIndicesAreClampedIntoTheListsBeforeTheLevelIsTaken) {
    const LevelsConfig config({.Locations = {
                                   LocationData({.Levels = {LevelData({.WinRewardCoins = 1}),
                                                            LevelData({.WinRewardCoins = 2}), std::nullopt}}),
                                   std::nullopt,
                                   LocationData(LocationData::Values{}),
                                   LocationData({.Levels = {LevelData({.WinRewardCoins = 4})}}),
                               }});
    // Location is clamped first, then the level against that location's list. For {40, 7} the four
    // locations give index 3, whose single level gives index 0 and 4 coins. Clamping does not
    // search for a present element: {0, 9} stops at index 2, which is missing, so there is no
    // level record.
    const struct {
        int Location, Level;
        int ExpectLocation, ExpectLevel, ExpectCoins;  // coins -1: no level record
        const char* Why;
    } cases[] = {
        {0, 1, 0, 1, 2, "in range"},
        {-5, -5, 0, 0, 1, "below both lists"},
        {0, 9, 0, 2, -1, "past the levels: the last, whose element is missing"},
        {1, 0, 1, -1, -1, "a missing location"},
        {2, 0, 2, -1, -1, "a location without levels"},
        {40, 7, 3, 0, 4, "past the locations and the levels"},
    };
    for (const auto& c : cases) {
        const LevelsConfig::Choice choice = config.Clamped(c.Location, c.Level);
        EXPECT_EQ(choice.LocationIndex, c.ExpectLocation) << c.Why;
        // -1 means there is no list to clamp into, because the location is missing or has no
        // levels.
        EXPECT_EQ(choice.LevelIndex, c.ExpectLevel) << c.Why;
        EXPECT_EQ(choice.Level ? choice.Level->WinRewardCoins() : -1, c.ExpectCoins) << c.Why;
        EXPECT_EQ(choice.Location, config.LocationAt(c.ExpectLocation)) << c.Why;
    }
    // Without locations there is no valid index at all, so both come back as -1 and both pointers
    // as null.
    const LevelsConfig::Choice none = LevelsConfig().Clamped(3, 3);
    EXPECT_EQ(none.LocationIndex, -1);
    EXPECT_EQ(none.LevelIndex, -1);
    EXPECT_EQ(none.Location, nullptr);
    EXPECT_EQ(none.Level, nullptr);
}

TEST(LevelsConfigTest, EmptyConfigurationHasNoLocation) {
    const LevelsConfig config;
    EXPECT_TRUE(config.Locations().empty());
    EXPECT_EQ(config.LocationAt(0), nullptr);
}

}  // namespace
