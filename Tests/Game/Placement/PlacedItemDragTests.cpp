/*
 * Checks two results of placing an item besides the grid itself: the drag behaviour on the placed
 * object and the coin label in the header. Both suites queue a request, run one Frame and read
 * what the placement system wrote. The request's type matters in both, as it selects the item
 * record that sets the price.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Cameras/Camera.h"
#include "Engine/Physics/LayerMask.h"
#include "PlacementFixture.h"

namespace PlacementTests {
namespace {

// ---- The placed item's drag behaviour ----

struct DragCase {
    const char* Name;
    // True when the template already has a drag behaviour, which must then be reused rather than
    // joined by another.
    bool TemplateCarriesOne;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DragCase; failures then show the case name instead of raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.Name; }

class PlacedItemDrag : public PlacementFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PlacedItemDrag, IsSetUpWithTheEntityTheRequestTypeAndTheBoard) {
    BuildGrid();
    Start();
    Engine::Camera* camera = scene->CreateObject("Camera")->AddComponent<Engine::Camera>();
    SceneObject* tmpl = ItemTemplate(Type::Turret1, {.NeedPerSec = 1.0f});
    if (GetParam().TemplateCarriesOne) tmpl->AddComponent<PlaceableDraggable>();
    // The template is a Turret1 and the request a Turret2, so the type found on the behaviour
    // tells which of them it came from.
    QueuePlace(Type::Turret2, tmpl, 3, 1);
    Frame();

    const int e = Cell(3, 1).OccupantEntity;
    ASSERT_GE(e, 0);
    // Templates live in a scene of their own, so this finds placed copies only.
    const auto items = RootsNamed("Item_");
    ASSERT_EQ(items.size(), 1u);
    const auto drags = items[0]->GetComponents<PlaceableDraggable>();
    ASSERT_EQ(drags.size(), 1u) << "one behaviour, never a second";
    const PlaceableDraggable& drag = *drags[0];
    EXPECT_EQ(drag.EntityId(), e);
    EXPECT_EQ(drag.ObjectType(), Type::Turret2) << "the request's type prices the sale";
    EXPECT_EQ(drag.GetCamera(), camera);
    EXPECT_EQ(drag.GroundLayerMask(), Engine::AllLayers);
    EXPECT_FLOAT_EQ(drag.GridPlaneY(), 1.5f) << "the height of the cell's view";
    // The item records reach it through injection: Turret2 costs 5, half is withheld.
    EXPECT_EQ(drag.CalcSellPrice(), 2);
    EXPECT_FALSE(drag.IsDragging());
}

INSTANTIATE_TEST_SUITE_P(Placement, PlacedItemDrag,
                         ::testing::Values(DragCase{"AddedThroughTheContainer", false},
                                           DragCase{"TheTemplatesOwn", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- The header's coin label ----

struct LabelCase {
    const char* Name;
    Type ItemType;
    int Coins;
    int CoinsAfter;
    // The text "untouched" is what the fixture puts in the label, so finding it again means that
    // nothing was written.
    const char* Label;
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.Name; }

class CoinLabel : public PlacementFixture, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(CoinLabel, ShowsTheCoinsLeftOnlyWhenAPriceWasCharged) {
    const LabelCase& c = GetParam();
    BuildGrid();
    WithGameUI = true;
    Start();
    Session.CombatCoins = c.Coins;
    // Queued directly because PlaceItem lends 1000 coins during placement, which would hide the
    // refusal. A price of 5 leaves 7 of 12 and 0 of 5, while 4 coins are too few.
    QueuePlace(c.ItemType, ItemTemplate(c.ItemType, {.NeedPerSec = 1.0f}), 1, 0);
    Frame();

    EXPECT_EQ(Session.CombatCoins, c.CoinsAfter);
    EXPECT_EQ(coinsLabel->GetText(), c.Label);
}

INSTANTIATE_TEST_SUITE_P(Placement, CoinLabel,
                         ::testing::Values(LabelCase{"Charged", Type::Turret1, 12, 7, "7"},
                                           LabelCase{"ChargedToZero", Type::Turret1, 5, 0, "0"},
                                           // Not in the item records: free, and the label stays.
                                           LabelCase{"FreeItem", Type::Generator, 12, 12, "untouched"},
                                           LabelCase{"Refused", Type::Turret1, 4, 4, "untouched"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

}  // namespace
}  // namespace PlacementTests
