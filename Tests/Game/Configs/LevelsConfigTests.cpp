/*
 * Looks up locations, levels and waves by index in a configuration built in code, so no file is
 * read. The lists hold optionals, so an index can be in range and still give nullptr; small tables
 * pair each index with the presence expected. The pointers handed out refer into the
 * configuration, which must outlive them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Code/Configs/LevelsConfig.h"

namespace {

// The index look-ups of the three nested lists behave alike: a present element
// by its index, nullptr outside the list or for a missing element.
TEST(LevelsConfigTest, IndexLookUpsSkipMissingElementsAndRefuseOutOfRange) {
    // Each nested list is one present element followed by std::nullopt. In the tables below, index
    // 0 is therefore present, 1 is in range but missing, 2 is one past the end and -1 lies before
    // the start.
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
    const Case locations[] = {{-1, false}, {0, true}, {1, false}, {2, false}};
    for (const auto& c : locations) {
        const LocationData* location = config.LocationAt(c.Index);
        EXPECT_EQ(location != nullptr, c.Present) << "location " << c.Index;
        if (location) {
            // Equal addresses show that the look-up gives the stored element itself and not a
            // copy.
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

TEST(LevelsConfigTest, EmptyConfigurationHasNoLocation) {
    const LevelsConfig config;
    EXPECT_TRUE(config.Locations().empty());
    EXPECT_EQ(config.LocationAt(0), nullptr);
}

}  // namespace
