/*
 * Pins how the numeric value of an item's type decides its kind, and what an item built from
 * nothing holds. The first test runs a table through the four kind tests, the second reads the
 * defaults.
 */
#include <gtest/gtest.h>

#include "Code/Configs/PlaceableItemData.h"

namespace {

TEST(PlaceableItemDataTest, KindTestsFollowTheTypeValue) {
    struct Case {
        int Type;
        bool Turret, Solar, Wire, Multiplier;
    };
    // 999 and 1000 sit on either side of the border between turrets and solar panels. 4000 belongs
    // to none of the four kinds, so all of the tests must refuse it.
    const Case cases[] = {
        {0, true, false, false, false},
        {1, true, false, false, false},
        {2, true, false, false, false},
        {999, true, false, false, false},
        {1000, false, true, false, false},
        {2000, false, false, true, false},
        {3000, false, false, false, true},
        {4000, false, false, false, false},
        // Read as unsigned, a negative type is far above 1000.
        {-1, false, false, false, false},
    };
    for (const auto& c : cases) {
        const PlaceableItemData item({.Type = static_cast<PlaceableObjectType>(c.Type)});
        EXPECT_EQ(item.IsTurret(), c.Turret) << c.Type;
        EXPECT_EQ(item.IsSolar(), c.Solar) << c.Type;
        EXPECT_EQ(item.IsWire(), c.Wire) << c.Type;
        EXPECT_EQ(item.IsMultiplier(), c.Multiplier) << c.Type;
    }
}

TEST(PlaceableItemDataTest, NewItemHasNoParameterBlocks) {
    const PlaceableItemData item;
    EXPECT_EQ(item.Type(), PlaceableObjectType::Turret1);
    EXPECT_EQ(item.Weight(), 1);
    EXPECT_TRUE(item.PlaceableByPlayer());
    EXPECT_EQ(item.CombatCost(), 0);
    EXPECT_EQ(item.SellRefundPercent(), 50);
    // The default type is a turret, yet its turret block is absent: the type alone creates no
    // block.
    EXPECT_FALSE(item.Turret());
    EXPECT_FALSE(item.Solar());
    EXPECT_FALSE(item.Wire());
    EXPECT_FALSE(item.Multiplier());
}

}  // namespace
