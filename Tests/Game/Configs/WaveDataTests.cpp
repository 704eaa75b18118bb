/*
 * Checks how a wave adds up its zombie count and which values a new wave starts with. A helper
 * builds optional entries, and a table feeds them to TotalCount.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Code/Configs/WaveData.h"

namespace {

// std::nullopt stands for a missing entry.
std::optional<WaveEntry> Entry(int count, std::string prefab = "ZombieWalker") {
    WaveEntry entry;
    entry.Zombie.ZombiePrefab = std::move(prefab);
    entry.Count = count;
    return entry;
}

struct TotalCountCase {
    const char* Name;
    std::vector<std::optional<WaveEntry>> Entries;
    int Expected;
};

TEST(WaveDataTest, TotalCountSumsPresentEntriesAndIgnoresNegativeCounts) {
    // A negative count adds nothing instead of subtracting, so 3, -2, 4 and a missing entry give
    // 7. The sum stops at 2147483647, the largest int, instead of overflowing. The last row would
    // give -1 if the negative count were added.
    const TotalCountCase cases[] = {
        {"no entries", {}, 0},
        {"one entry", {Entry(5)}, 5},
        {"negative count and a missing entry", {Entry(3), Entry(-2), Entry(4), std::nullopt}, 7},
        {"only missing entries", {std::nullopt, std::nullopt}, 0},
        {"only zero and negative counts", {Entry(0), Entry(-7)}, 0},
        {"an entry without a zombie template still counts", {Entry(3, ""), Entry(2)}, 5},
        {"counts past the largest int stop there", {Entry(2147483647), Entry(2147483647), Entry(1)}, 2147483647},
        {"the largest int and a negative count", {Entry(2147483647), Entry(-2147483647 - 1)}, 2147483647},
    };
    for (const auto& c : cases) {
        const WaveData wave({.Entries = c.Entries});
        EXPECT_EQ(wave.TotalCount(), c.Expected) << c.Name;
    }
}

TEST(WaveDataTest, NewWaveHasNoEntriesAndTheAuthoringDefaults) {
    const WaveData wave;
    EXPECT_TRUE(wave.Entries().empty());
    EXPECT_EQ(wave.TotalCount(), 0);
    EXPECT_FLOAT_EQ(wave.StartDelay(), 0.0f);
    EXPECT_FLOAT_EQ(wave.BetweenSpawns(), 0.5f);
}

}  // namespace
