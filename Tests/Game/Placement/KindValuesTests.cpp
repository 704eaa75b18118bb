/*
 * Runs one placement per table row and checks the number that ends up on the placed item's main
 * entity: a solar rate, a wire level, a multiplier or a turret's energy need. Each row pairs what
 * the template authors with what the item record says, so the table spells out which source wins
 * and which fallback applies. The record has to be in Items before Start, which copies it into the
 * config that the systems are given. Two further tests cover a turret's link to its shooter and a
 * card whose type differs from its template's.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PlacementFixture.h"

namespace PlacementTests {
namespace {

using Solar = PlaceableItemData::SolarParams;
using WireBlock = PlaceableItemData::WireParams;
using MultiplierBlock = PlaceableItemData::MultiplierParams;

struct KindCase {
    const char* Name;
    Type ItemType;
    TemplateValues Template;
    // Copied in the test before its Type is filled in, because the table itself is const.
    PlaceableItemData::Values Item;  // its Type is set from ItemType
    float Expected;                  // the kind's value on the main entity after placement
    bool TemplateFault;              // a turret with neither need nor shooter is reported
};

const KindCase kindCases[] = {
    {"SolarBlockRate", Type::SolarPanel, {.RatePerSec = 7.0f}, {.Solar = Solar({.RatePerSec = 2.5f})}, 2.5f, false},
    {"SolarBlockZeroIsWrittenAsIs",
     Type::SolarPanel,
     {.RatePerSec = 7.0f},
     {.Solar = Solar({.RatePerSec = 0.0f})},
     0.0f,
     false},
    {"SolarNoBlockZeroTemplateBecomesOne", Type::SolarPanel, {.RatePerSec = 0.0f}, {}, 1.0f, false},
    {"SolarNoBlockKeepsPositiveTemplate", Type::SolarPanel, {.RatePerSec = 3.0f}, {}, 3.0f, false},
    {"SolarFreeItemStillGetsItsRate",
     Type::SolarPanel,
     {},
     {.CombatCost = 0, .Solar = Solar({.RatePerSec = 4.0f})},
     4.0f,
     false},
    {"WireBlockLevel", Type::Wire, {.WireLevel = 1}, {.Wire = WireBlock({.Level = 3})}, 3.0f, false},
    {"WireBlockBelowOneIsOne", Type::Wire, {.WireLevel = 5}, {.Wire = WireBlock({.Level = 0})}, 1.0f, false},
    {"WireNoBlockZeroTemplateIsOne", Type::Wire, {.WireLevel = 0}, {}, 1.0f, false},
    {"WireNoBlockKeepsTemplate", Type::Wire, {.WireLevel = 4}, {}, 4.0f, false},
    {"MultiplierBlockFactor",
     Type::Multiplier,
     {.Multiplier = 5.0f},
     {.Multiplier = MultiplierBlock({.Factor = 3.0f})},
     3.0f,
     false},
    {"MultiplierBlockBelowOneIsOne",
     Type::Multiplier,
     {.Multiplier = 5.0f},
     {.Multiplier = MultiplierBlock({.Factor = 0.5f})},
     1.0f,
     false},
    {"MultiplierNoBlockZeroTemplateIsTwo", Type::Multiplier, {.Multiplier = 0.0f}, {}, 2.0f, false},
    {"MultiplierNoBlockKeepsTemplate", Type::Multiplier, {.Multiplier = 1.5f}, {}, 1.5f, false},
    {"TurretAuthoredNeedStays", Type::Turret1, {.NeedPerSec = 4.0f, .NeedPerShot = 2.0f}, {}, 4.0f, false},
    {"TurretWithoutNeedOrShooterIsReported", Type::Turret3, {.NeedPerSec = 0.0f, .NeedPerShot = 2.0f}, {}, 0.0f, true},
    {"TurretNegativeNeedCountsAsNone", Type::Turret2, {.NeedPerSec = -1.0f}, {}, -1.0f, true},
    {"TurretNeedIsShotCostTimesFireRate",
     Type::Turret1,
     {.NeedPerShot = 2.0f, .ShooterFireRate = 1.5f},
     {},
     3.0f,
     false},
    {"TurretWithoutShotCostPaysOnePerShot", Type::Turret2, {.ShooterFireRate = 2.5f}, {}, 2.5f, false},
    {"TurretNegativeFireRateNeedsNothing",
     Type::Turret3,
     {.NeedPerSec = -2.0f, .NeedPerShot = 2.0f, .ShooterFireRate = -1.0f},
     {},
     0.0f,
     false},
    {"TurretAuthoredNeedBeatsTheShooter",
     Type::Turret1,
     {.NeedPerSec = 4.0f, .NeedPerShot = 2.0f, .ShooterFireRate = 3.0f},
     {},
     4.0f,
     false},
    {"TurretShooterOnAChildIsNotTheTurrets",
     Type::Turret1,
     {.NeedPerShot = 2.0f, .ShooterFireRate = 1.5f, .ShooterOnChild = true},
     {},
     0.0f,
     true},
};

class KindValues : public PlacementFixture, public ::testing::WithParamInterface<KindCase> {};

// Reads back the one number a row is about. The integer wire level is widened to float so that a
// single comparison serves each kind, and the turret types share the default branch, which expects
// a consumer on the entity.
float KindValue(PlacementFixture& f, Type type, int e) {
    switch (type) {
        case Type::SolarPanel:
            return f.world->GetPool<EnergyProducerComponent>().Get(e).RatePerSec;
        case Type::Wire:
            return static_cast<float>(f.world->GetPool<WireComponent>().Get(e).Level);
        case Type::Multiplier:
            return f.world->GetPool<TransformerComponent>().Get(e).Multiplier;
        default:
            return f.world->GetPool<EnergyConsumerComponent>().Get(e).NeedPerSec;
    }
}

TEST_P(KindValues, PlacementWritesTheValuesOfTheItemsKind) {
    const KindCase& c = GetParam();
    BuildGrid();
    PlaceableItemData::Values item = c.Item;
    item.Type = c.ItemType;
    Items = PlaceableItemsConfig::Values{.Items = {PlaceableItemData(item)}};
    Start();
    // Read before placement so that the charge can be checked as a difference; rows that set no
    // CombatCost are compared with the record's own default.
    const int coins = Session.CombatCoins;
    QueuePlace(c.ItemType, ItemTemplate(c.ItemType, c.Template), 0, 4);
    Frame();

    const int e = Cell(0, 4).OccupantEntity;
    // Stops here when nothing was placed, since -1 is no entity to look up in the pools.
    ASSERT_GE(e, 0);
    EXPECT_FLOAT_EQ(KindValue(*this, c.ItemType, e), c.Expected);
    EXPECT_EQ(Session.CombatCoins, coins - item.CombatCost);
    const auto lines = log.WithPrefix("[ObjectPlacementSystem]");
    if (c.TemplateFault) {
        // The count is asserted first because the next check indexes the first line.
        ASSERT_EQ(lines.size(), 1u);
        // The ending is picked by sign, so it fits just the two faulty needs in the table, -1 and
        // 0; a new faulty row with another value needs its own text here.
        EXPECT_EQ(lines[0], "[ObjectPlacementSystem] " + ToString(c.ItemType) +
                                " has no NeedPerSec and no shooter on its root; its need stays " +
                                (c.Expected < 0 ? "-1." : "0."));
    } else {
        EXPECT_TRUE(lines.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Placement, KindValues, ::testing::ValuesIn(kindCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

using ObjectPlacementKinds = PlacementFixture;

// ItemTemplate adds the turret part without setting its Shooter, so a link found after placement
// was made by placing the item. Two turrets are placed to show that each is linked to its own
// shooter.
TEST_F(ObjectPlacementKinds, AnEmptyShooterLinkIsFilledFromThePlacedRootsShooter) {
    BuildGrid();
    Items = PlaceableItemsConfig::Values{.Items = {PlaceableItemData({.Type = Type::Turret2})}};
    Start();
    std::vector<const TurretShooterBase*> shooters;
    for (auto [x, y] : {std::pair{3, 1}, std::pair{1, 3}}) {
        const auto [e, object] = PlaceItem(Type::Turret2, x, y, {.ShooterFireRate = 1.0f});
        ASSERT_GE(e, 0);
        const TurretShooterBase* shooter = world->GetPool<TurretComponent>().Get(e).Shooter.Get();
        ASSERT_NE(shooter, nullptr);
        EXPECT_EQ(&shooter->Owner(), object) << "the placed copy's own shooter, not the template's";
        shooters.push_back(shooter);
    }
    EXPECT_NE(shooters[0], shooters[1]);
}

TEST_F(ObjectPlacementKinds, ValuesFollowTheCardsTypeNotTheTemplates) {
    BuildGrid();
    // The values 9 and 3 differ from what the template authors, so a write from either record
    // would show.
    Items = PlaceableItemsConfig::Values{
        .Items = {PlaceableItemData({.Type = Type::SolarPanel, .Solar = Solar({.RatePerSec = 9.0f})}),
                  PlaceableItemData({.Type = Type::Wire, .Wire = WireBlock({.Level = 3})})}};
    Start();
    // A wire template dealt as a solar card: it has no producer, so no solar rate is written,
    // and being no wire card its wire level stays as authored.
    QueuePlace(Type::SolarPanel, ItemTemplate(Type::Wire, {.WireLevel = 0}), 1, 0);
    Frame();

    const int e = Cell(1, 0).OccupantEntity;
    ASSERT_GE(e, 0);
    // Still 0: neither the wire record's 3 nor the 1 that a wire card without a block would get
    // from a zero template.
    EXPECT_EQ(world->GetPool<WireComponent>().Get(e).Level, 0);
    EXPECT_FALSE(world->GetPool<EnergyProducerComponent>().Has(e));
    EXPECT_EQ(world->GetPool<PlaceableObjectComponent>().Get(e).ObjectType, Type::SolarPanel);
}

}  // namespace
}  // namespace PlacementTests
