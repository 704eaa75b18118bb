/*
 * Covers the two ways to find an item by type. TryGet reports a miss through its result and a null
 * pointer, while GetRequired throws std::out_of_range with the type in the message. Both give the
 * first present match in list order and refer to the record inside the configuration, so the tests
 * compare addresses.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Code/Configs/PlaceableItemsConfig.h"

namespace {

using Type = PlaceableObjectType;

// Wrapped in an optional so that it can stand in one list with std::nullopt.
std::optional<PlaceableItemData> Item(Type type, std::string name, int cost = 0) {
    return PlaceableItemData({.Type = type, .DisplayName = std::move(name), .CombatCost = cost});
}

struct TryGetCase {
    const char* Name;
    std::vector<std::optional<PlaceableItemData>> Items;
    Type Query;
    // Counts missing elements too: in the row with two nullopts the Multiplier item is the second
    // present one, but its index is 3.
    int ExpectedIndex;  // -1: not found
};

TEST(PlaceableItemsConfigTest, TryGetFindsTheFirstPresentItemOfTheType) {
    const TryGetCase cases[] = {
        {"empty list", {}, Type::Turret1, -1},
        {"single match", {Item(Type::Wire, "wire")}, Type::Wire, 0},
        {"two of the same type give the first",
         {Item(Type::SolarPanel, "first", 6), Item(Type::SolarPanel, "second", 9)},
         Type::SolarPanel,
         0},
        {"missing elements are skipped",
         {std::nullopt, Item(Type::Turret2, "t2"), std::nullopt, Item(Type::Multiplier, "mul")},
         Type::Multiplier,
         3},
        {"a type no item has", {Item(Type::Turret1, "t1"), Item(Type::Wire, "wire")}, Type::Turret3, -1},
        {"only missing elements", {std::nullopt}, Type::Turret1, -1},
    };
    for (const auto& c : cases) {
        const PlaceableItemsConfig config({.Items = c.Items});
        const PlaceableItemData stale;
        const PlaceableItemData* found = &stale;  // the look-up must overwrite it either way
        const bool ok = config.TryGet(c.Query, found);
        if (c.ExpectedIndex < 0) {
            EXPECT_FALSE(ok) << c.Name;
            EXPECT_EQ(found, nullptr) << c.Name;
        } else {
            ASSERT_TRUE(ok) << c.Name;
            // The look-up hands out the record inside the configuration, not a copy.
            EXPECT_EQ(found, &*config.Items()[static_cast<std::size_t>(c.ExpectedIndex)]) << c.Name;
        }
    }
}

TEST(PlaceableItemsConfigTest, GetRequiredGivesTheSameRecordAsTryGet) {
    // Only the first wire is given a cost, so reading 2 back confirms again that the first one was
    // chosen.
    const PlaceableItemsConfig config({.Items = {Item(Type::Wire, "first wire", 2), Item(Type::Wire, "second")}});
    const PlaceableItemData& wire = config.GetRequired(Type::Wire);
    EXPECT_EQ(&wire, &*config.Items()[0]);
    EXPECT_EQ(wire.CombatCost(), 2);
}

TEST(PlaceableItemsConfigTest, GetRequiredFailsWithTheTypeNameWhenNothingMatches) {
    struct Case {
        std::vector<std::optional<PlaceableItemData>> Items;
        Type Query;
        const char* Message;
    };
    // The last row casts 7 to the type; the message is then expected to carry the bare number
    // where the other rows carry a name.
    const Case cases[] = {
        {{Item(Type::Turret1, "t1"), std::nullopt}, Type::Wire, "Placeable item not found: Wire"},
        {{}, Type::SolarPanel, "Placeable item not found: SolarPanel"},
        {{Item(Type::Turret1, "t1")}, static_cast<Type>(7), "Placeable item not found: 7"},
    };
    for (const auto& c : cases) {
        const PlaceableItemsConfig config({.Items = c.Items});
        try {
            (void)config.GetRequired(c.Query);
            // Reached only when GetRequired returns. The failure is recorded and the loop goes on
            // to the next row; an exception of another type would leave the loop and fail the
            // test.
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
    }
}

}  // namespace
