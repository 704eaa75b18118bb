/*
 * Checks how a layer table is filled from an asset database's Layers.json and how its lookups,
 * name to number and number to name, answer afterwards. Each test builds a database over a folder,
 * starts a log capture before Load, then compares the lookups and the captured text. A miss is
 * signalled by value: -1 for a name, an empty string for a number.
 */
#include <gtest/gtest.h>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/LayerTable.h"
#include "Tests/Engine/Content/ContentTestKit.h"

namespace PhysicsTests {
namespace {

using namespace Engine;
using ContentTests::FixtureAssets;
using ContentTests::TempAssets;

TEST(LayerTable, NamesLayersFromTheAssetsFile) {
    AssetDatabase db(FixtureAssets());
    LogCapture log;
    LayerTable layers;
    EXPECT_TRUE(layers.Load(db));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("Ground"), 1);
    EXPECT_EQ(layers.NameToLayer("Enemy"), 3);
    EXPECT_EQ(layers.NameToLayer("Water"), -1);
    EXPECT_EQ(layers.NameToLayer(""), -1);  // unnamed layers are not found by an empty name
    EXPECT_EQ(layers.LayerToName(3), "Enemy");
    EXPECT_EQ(layers.LayerToName(2), "");
    EXPECT_EQ(layers.LayerToName(31), "");
    // Layer numbers run from 0 to 31; a number outside that range reads like an unnamed layer.
    EXPECT_EQ(layers.LayerToName(32), "");
    EXPECT_EQ(layers.LayerToName(-1), "");
}

// An entry's array position is its layer number. A bad entry does not fail the load, and the layer
// 0 check reports after the per-entry messages, hence the order 2, 3, 0.
TEST(LayerTable, BadEntriesAreReportedAndSkipped) {
    TempAssets root;
    root.Write("Layers.json", R"(["Ground", "Enemy", 7, "Enemy", "Default"])");
    AssetDatabase db(root.Path());
    LogCapture log;
    LayerTable layers;
    EXPECT_TRUE(layers.Load(db));
    const std::vector<std::string> expected = {
        "Assets/Layers.json: $[2]: expected a string, got number",
        "Assets/Layers.json: $[3]: layer name 'Enemy' is already used by layer 1",
        "Assets/Layers.json: $[0]: layer 0 must be \"Default\"",
    };
    EXPECT_EQ(log.Texts(), expected);
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    // Ground stood at index 0, which is kept for Default, so it ends up with no layer.
    EXPECT_EQ(layers.NameToLayer("Ground"), -1);
    EXPECT_EQ(layers.NameToLayer("Enemy"), 1);
    EXPECT_EQ(layers.LayerToName(4), "");

    TempAssets empty;
    AssetDatabase none(empty.Path());
    log.Clear();
    LayerTable missing;
    EXPECT_FALSE(missing.Load(none));
    EXPECT_EQ(missing.NameToLayer("Default"), 0);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Assets/Layers.json: file not found"});
}

TEST(LayerTable, TheGameAssetsNameTheDefaultLayer) {
    AssetDatabase db;  // the build's own Assets folder
    LogCapture log;
    LayerTable layers;
    EXPECT_TRUE(layers.Load(db));
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace PhysicsTests
