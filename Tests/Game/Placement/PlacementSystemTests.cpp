/*
 * Runs one placement frame at a time on a small test board and compares the session's queues and
 * coins, the grid's cells and dirty flag, the entities and the log with what is expected. A table
 * of cases covers the checks that can refuse a request; single tests then cover the placed item's
 * data, free items, templates that give no usable entity, and queues that wait or are discarded.
 * The usual order is BuildGrid, Start, queue on Session, Frame. Tests that change Items do so
 * before Start, and the log is cleared after the setup wherever it must stay empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlacementFixture.h"

namespace PlacementTests {
namespace {

// ---- The checks, in their order ----

struct CheckCase {
    // Becomes the gtest case name unchanged, so it must be unique and hold only letters, digits
    // and underscores.
    const char* Name;
    // Balance set after Start, just before the requests are queued.
    int Coins;
    // Prepares the board and queues the requests for the turret template.
    std::function<void(PlacementFixture&, const SceneObject* tmpl)> Queue;
    // Items expected on the board after the frame. The same number is used for the dirty tag
    // entities, and anything above 0 means that the grid's flag is set.
    int Placed;
    int CoinsAfter;
};

// The fixture already brings the gtest base that TEST_F needs, so only the parameter interface is
// added; TestWithParam would bring a second Test base.
class PlacementChecks : public PlacementFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PlacementChecks, RefusalsAreSilentAndChargeNothing) {
    const CheckCase& c = GetParam();
    BuildGrid();
    Start();
    Session.CombatCoins = c.Coins;
    const SceneObject* tmpl = ItemTemplate(Type::Turret1, {.NeedPerSec = 2.0f});
    c.Queue(*this, tmpl);
    std::vector<Engine::Ref<SceneObject>> previews;
    // The frame empties the queue, so the preview references are copied out first; afterwards they
    // show whether the objects are gone.
    for (auto& r : Session.PendingRequests) previews.push_back(r.PreviewInstance);
    // Drops whatever the setup wrote, so that the check below sees only lines of the one frame.
    log.Clear();

    Frame();

    EXPECT_TRUE(Session.PendingRequests.empty());
    EXPECT_EQ(PlacedCount(), c.Placed);
    EXPECT_EQ(Session.CombatCoins, c.CoinsAfter);
    // Tags are counted per placement, while DirtyTopology is a single flag that says only whether
    // there was one or more.
    EXPECT_EQ(static_cast<int>(EntitiesWith<EnergyTopologyDirtyTag>().size()), c.Placed);
    EXPECT_EQ(GridOf().DirtyTopology, c.Placed > 0);
    EXPECT_TRUE(log.Entries().empty()) << "a refusal writes no line";
    // Placed or refused, every request's preview is gone.
    for (std::size_t i = 0; i < previews.size(); ++i) EXPECT_FALSE(previews[i]) << "preview " << i;
}

// The refusals that are not about money have 10 coins against a price of 5, so the balance cannot
// be what refuses them.
const CheckCase checkCases[] = {
    {"TemplateMissing", 10, [](PlacementFixture& f, const SceneObject*) { f.QueuePlace(Type::Turret1, nullptr, 1, 0); },
     0, 10},
    {"NoCellHasAView", 10,
     [](PlacementFixture& f, const SceneObject* t) {
         // Strips all 25 cells, so the search for the nearest view has no candidate left.
         for (int y = 0; y < 5; ++y)
             for (int x = 0; x < 5; ++x) f.Cell(x, y).View = nullptr;
         f.QueuePlace(Type::Turret1, t, 1, 0);
     },
     0, 10},
    {"Blocked", 10,
     [](PlacementFixture& f, const SceneObject* t) {
         // The view stays, so the drop still resolves to this cell and only the flag can refuse
         // it.
         f.Cell(1, 0).Blocked = true;
         f.QueuePlace(Type::Turret1, t, 1, 0);
     },
     0, 10},
    {"Centre", 10,
     [](PlacementFixture& f, const SceneObject* t) {
         // Even a centre cell that kept its view and lost its block is refused.
         CellComponent& centre = f.Cell(2, 2);
         centre.Blocked = false;
         // Without a view of its own at this spot the nearest one would belong to another cell,
         // and the centre rule would not be reached.
         centre.View = f.scene->CreateObject("CentreView");
         centre.View->GetTransform().SetPosition(f.CellPosition(2, 2));
         f.QueuePlace(Type::Turret1, t, 2, 2);
     },
     0, 10},
    {"Occupied", 10,
     [](PlacementFixture& f, const SceneObject* t) {
         // A bare entity is enough: the cell counts as taken by its OccupantEntity, whatever that
         // entity holds.
         f.Cell(1, 0).OccupantEntity = f.world->NewEntity();
         f.QueuePlace(Type::Turret1, t, 1, 0);
     },
     0, 10},
    {"TakenEarlierInTheBatch", 20,
     [](PlacementFixture& f, const SceneObject* t) {
         // The first request takes the cell and pays 5, so 20 becomes 15. The second could still
         // be paid for, but finds the cell occupied within the same frame.
         f.QueuePlace(Type::Turret1, t, 1, 0);
         f.QueuePlace(Type::Turret1, t, 1, 0);
     },
     1, 15},
    {"TooFewCoins", 4, [](PlacementFixture& f, const SceneObject* t) { f.QueuePlace(Type::Turret1, t, 1, 0); }, 0, 4},
    {"ExactlyEnoughCoins", 5, [](PlacementFixture& f, const SceneObject* t) { f.QueuePlace(Type::Turret1, t, 1, 0); },
     1, 0},
    {"ARefusalDoesNotStopTheNextRequest", 5,
     [](PlacementFixture& f, const SceneObject* t) {
         // The 5 coins pay for exactly one turret. If the refused request were charged, the one at
         // (3, 0) could not be placed; as it is, 5 - 5 leaves 0.
         f.Cell(1, 0).Blocked = true;
         f.QueuePlace(Type::Turret1, t, 1, 0);
         f.QueuePlace(Type::Turret1, t, 3, 0);
     },
     1, 0},
};

INSTANTIATE_TEST_SUITE_P(Placement, PlacementChecks, ::testing::ValuesIn(checkCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- A successful placement ----

using ObjectPlacement = PlacementFixture;

// Template, card type and drop point all differ from one another, so each checked value shows
// which source it came from.
TEST_F(ObjectPlacement, PlacedItemTakesTheCellTheRequestTypeAndTheViewPosition) {
    BuildGrid();
    Start();
    // A Turret1 template dealt as a Turret2 card: the card's type wins.
    SceneObject* tmpl = ItemTemplate(Type::Turret1, {.NeedPerSec = 2.0f, .PlaceableLevel = 3});
    // The copy made from the template carries the probe too, which lets the test see whether
    // injection reached the new object.
    tmpl->AddComponent<InjectionProbe>();
    Engine::Ref<SceneObject> preview(QueuePlace(Type::Turret2, tmpl, 3, 1).PreviewInstance);
    // The drop lands a little off the cell; the nearest view decides.
    Session.PendingRequests.back().WorldPosition += Engine::Vec3(0.6f, -1.0f, -0.7f);

    Frame();

    EXPECT_FALSE(preview);
    auto items = RootsNamed("Item_");
    ASSERT_EQ(items.size(), 1u);
    SceneObject* item = items[0];
    const int e = Cell(3, 1).OccupantEntity;
    // An empty cell holds -1, which must not reach the pool lookups below.
    ASSERT_GE(e, 0);
    const PlaceableObjectComponent& placeable = world->GetPool<PlaceableObjectComponent>().Get(e);
    EXPECT_EQ(placeable.ObjectType, Type::Turret2);
    EXPECT_EQ(placeable.GridIndex, Index(3, 1));
    EXPECT_EQ(placeable.Entity, e);
    EXPECT_EQ(placeable.Level, 3) << "the template's level stays";
    // The reference must point at the copy's own behaviour; one still pointing into the template
    // would fail here.
    EXPECT_EQ(placeable.PlaceableBehaviour.Get(), item->GetComponent<PlaceableBehaviour>());
    const Engine::Vec3 at = item->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, CellPosition(3, 1).x);
    EXPECT_FLOAT_EQ(at.y, 1.5f) << "the view's height, not the computed centre's";
    EXPECT_FLOAT_EQ(at.z, CellPosition(3, 1).z);
    EXPECT_TRUE(Cell(3, 1).CellView()->IsOccupied());
    EXPECT_EQ(item->GetComponent<InjectionProbe>()->Session, &Session) << "the copy is injected";
    // 10 coins less the price of 5.
    EXPECT_EQ(Session.CombatCoins, 5);
    EXPECT_TRUE(GridOf().DirtyTopology);
    EXPECT_EQ(EntitiesWith<EnergyTopologyDirtyTag>().size(), 1u);
}

// Two wires at 1 coin each take 100 to 98, and their tags are not merged into one although they
// come from the same frame.
TEST_F(ObjectPlacement, EveryPlacementAddsItsOwnDirtyTagEntity) {
    BuildGrid();
    Start();
    Session.CombatCoins = 100;
    const SceneObject* tmpl = ItemTemplate(Type::Wire);
    QueuePlace(Type::Wire, tmpl, 0, 0);
    QueuePlace(Type::Wire, tmpl, 1, 0);
    Frame();

    const auto tags = EntitiesWith<EnergyTopologyDirtyTag>();
    ASSERT_EQ(tags.size(), 2u);
    for (int tag : tags) {
        EXPECT_EQ(world->GetComponentsCount(tag), 1) << "a tag entity carries nothing else";
        EXPECT_NE(tag, Cell(0, 0).OccupantEntity);
        EXPECT_NE(tag, Cell(1, 0).OccupantEntity);
    }
    EXPECT_EQ(Session.CombatCoins, 98);
}

TEST_F(ObjectPlacement, ItemMissingFromTheItemsIsFreeAndKeepsItsTemplateValues) {
    BuildGrid();
    // Set before Start. The list has an empty slot and a wire but no solar panel, so the lookup
    // must get past the empty slot and still end without a match.
    Items = PlaceableItemsConfig::Values{.Items = {std::nullopt, PlaceableItemData({.Type = Type::Wire})}};
    Start();
    // With no coins at all, any price above 0 would refuse the request.
    Session.CombatCoins = 0;
    QueuePlace(Type::SolarPanel, ItemTemplate(Type::SolarPanel, {.RatePerSec = 0.0f}), 0, 1);
    Frame();

    const int e = Cell(0, 1).OccupantEntity;
    ASSERT_GE(e, 0);
    EXPECT_EQ(world->GetPool<EnergyProducerComponent>().Get(e).RatePerSec, 0.0f) << "no value of its kind is written";
    EXPECT_EQ(Session.CombatCoins, 0);
    EXPECT_TRUE(GridOf().DirtyTopology);
}

TEST_F(ObjectPlacement, WithoutAnItemsRecordEverythingIsFree) {
    BuildGrid();
    Items.reset();
    Start();
    Session.CombatCoins = 0;
    // Unlike the other Turret1 templates built by ItemTemplate here, this one sets no NeedPerSec;
    // the log must stay empty all the same.
    QueuePlace(Type::Turret1, ItemTemplate(Type::Turret1), 0, 1);
    log.Clear();
    Frame();
    EXPECT_GE(Cell(0, 1).OccupantEntity, 0);
    EXPECT_EQ(Session.CombatCoins, 0);
    EXPECT_TRUE(log.Entries().empty()) << "the turret rule runs only for a known item";
}

// Here the object is instantiated first and found useless afterwards, so the frame has to undo it:
// cell, view, coins and topology must look as if nothing had been queued.
TEST_F(ObjectPlacement, TemplateThatMakesNoEntityIsRemovedWithoutCharge) {
    BuildGrid();
    Start();
    // A container without a single provider: the conversion's entity holds nothing and so is no candidate.
    SceneObject* tmpl = templates.CreateObject("Item_Empty");
    tmpl->AddComponent<Engine::ConvertToEntity>();
    Engine::Ref<SceneObject> preview(QueuePlace(Type::Turret1, tmpl, 1, 0).PreviewInstance);
    Frame();

    EXPECT_FALSE(preview) << "the preview went before the instantiation";
    EXPECT_EQ(PlacedCount(), 0) << "the new object is destroyed";
    EXPECT_EQ(Cell(1, 0).OccupantEntity, -1);
    EXPECT_FALSE(Cell(1, 0).CellView()->IsOccupied());
    EXPECT_EQ(Session.CombatCoins, 10);
    EXPECT_FALSE(GridOf().DirtyTopology);
    EXPECT_TRUE(EntitiesWith<EnergyTopologyDirtyTag>().empty());
}

// Without ConvertToEntity on the root the request fails with one log line, whereas the template
// with an empty container is dropped with no charge.
TEST_F(ObjectPlacement, TemplateWithoutAContainerIsReportedAndChargesNothing) {
    BuildGrid();
    Start();
    SceneObject* tmpl = templates.CreateObject("Item_Plain");
    QueuePlace(Type::Wire, tmpl, 1, 0);
    Frame();

    EXPECT_EQ(PlacedCount(), 0);
    EXPECT_EQ(Cell(1, 0).OccupantEntity, -1);
    EXPECT_EQ(Session.CombatCoins, 10);
    const auto lines = log.WithPrefix("[ObjectPlacementSystem]");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "[ObjectPlacementSystem] Cannot place Wire: Template 'Item_Plain' has no ConvertToEntity on its root.");
}

TEST_F(ObjectPlacement, SeparateNodeEntityGetsACopyOfThePlaceablePart) {
    BuildGrid();
    Start();
    // The spawner works through static state, so the world must be set before the frame
    // instantiates the template.
    NodeEntitySpawner::TargetWorld = world.get();
    // The root carries the placeable part and the wire; the node comes apart.
    SceneObject* tmpl = templates.CreateObject("Item_SplitWire");
    tmpl->AddComponent<Engine::ConvertToEntity>();
    auto* behaviour = tmpl->AddComponent<PlaceableBehaviour>();
    auto& authored = tmpl->AddComponent<PlaceableObjectComponentProvider>()->Value;
    // Authored as a reference to the template's own behaviour; the placed copy is expected to
    // carry a live one.
    authored.PlaceableBehaviour = behaviour;
    authored.Level = 2;
    tmpl->AddComponent<WireComponentProvider>();
    tmpl->AddComponent<NodeEntitySpawner>();
    QueuePlace(Type::Wire, tmpl, 4, 4);
    Frame();

    const int mainEnt = Cell(4, 4).OccupantEntity;
    const int node = NodeEntitySpawner::LastSpawned;
    ASSERT_GE(mainEnt, 0);
    ASSERT_GE(node, 0);
    EXPECT_NE(mainEnt, node);
    EXPECT_TRUE(world->GetPool<WireComponent>().Has(mainEnt));
    auto& placeables = world->GetPool<PlaceableObjectComponent>();
    ASSERT_TRUE(placeables.Has(node));
    const PlaceableObjectComponent& main = placeables.Get(mainEnt);
    const PlaceableObjectComponent& copy = placeables.Get(node);
    EXPECT_EQ(copy.ObjectType, Type::Wire);
    EXPECT_EQ(copy.GridIndex, Index(4, 4));
    // Type and grid index match the main entity, but Entity names the node itself and Level stays
    // 0 instead of taking the main entity's 2.
    EXPECT_EQ(copy.Entity, node);
    EXPECT_EQ(copy.Level, 0);
    EXPECT_EQ(main.Level, 2);
    EXPECT_TRUE(copy.PlaceableBehaviour.SameTarget(main.PlaceableBehaviour));
    // Needed beside the comparison above, which alone does not show that the shared target is
    // alive.
    EXPECT_TRUE(copy.PlaceableBehaviour);
}

// ---- Queue handling ----

TEST_F(ObjectPlacement, RequestsWaitOutsideBuildAndAreCarriedOutAtTheNextBuildFrame) {
    BuildGrid();
    Start();
    auto [item, object] = PlaceItem(Type::Wire, 0, 0);
    auto [sold, soldObject] = PlaceItem(Type::Wire, 4, 0);
    ASSERT_GE(item, 0);
    ASSERT_GE(sold, 0);
    // Cleared after the two wires are set up, so a true value later can only come from the frames
    // below.
    GridOf().DirtyTopology = false;
    QueuePlace(Type::Turret1, ItemTemplate(Type::Turret1, {.NeedPerSec = 1.0f}), 1, 0);
    Session.PendingMoves.emplace_back(object, CellPosition(3, 3), -1, CellPosition(0, 0));
    Session.PendingSells.emplace_back(-1, soldObject);

    // Four frames run in a row, one for each phase other than Build, with the same three requests
    // queued throughout.
    for (GamePhase phase : {GamePhase::Menu, GamePhase::Combat, GamePhase::GameOver, GamePhase::Win}) {
        Session.Phase = phase;
        Frame();
        EXPECT_EQ(Session.PendingRequests.size(), 1u) << ToString(phase);
        EXPECT_EQ(Session.PendingMoves.size(), 1u) << ToString(phase);
        EXPECT_EQ(Session.PendingSells.size(), 1u) << ToString(phase);
    }
    EXPECT_FALSE(GridOf().DirtyTopology);
    EXPECT_EQ(Cell(1, 0).OccupantEntity, -1);

    Session.Phase = GamePhase::Build;
    Frame();
    EXPECT_TRUE(Session.PendingRequests.empty());
    EXPECT_TRUE(Session.PendingMoves.empty());
    EXPECT_TRUE(Session.PendingSells.empty());
    EXPECT_GE(Cell(1, 0).OccupantEntity, 0);
    EXPECT_EQ(Cell(3, 3).OccupantEntity, item);
    EXPECT_EQ(Cell(4, 0).OccupantEntity, -1);
    // The turret's price of 5 is the whole difference from 10.
    EXPECT_EQ(Session.CombatCoins, 5);
}

// Requests are discarded here, not refused one by one: a refusal on a real board destroys the
// preview, while this path leaves it alive.
TEST_F(ObjectPlacement, WithoutAGridEveryQueueIsEmptiedAndNothingElseHappens) {
    Start();  // no grid entity
    // One object stands in both the move and the sell queue; it must survive both being emptied.
    SceneObject* item = scene->CreateObject("Item_Loose");
    item->AddComponent<PlaceableBehaviour>();
    Engine::Ref<SceneObject> preview(
        QueuePlace(Type::Wire, ItemTemplate(Type::Wire), {0.0f, 0.0f, 0.0f}).PreviewInstance);
    Session.PendingMoves.emplace_back(item, Engine::Vec3(0.0f), -1, Engine::Vec3(0.0f));
    Session.PendingSells.emplace_back(-1, item);
    Frame();

    EXPECT_TRUE(Session.PendingRequests.empty());
    EXPECT_TRUE(Session.PendingMoves.empty());
    EXPECT_TRUE(Session.PendingSells.empty());
    EXPECT_TRUE(preview) << "the discarded previews stay";
    EXPECT_FALSE(item->IsDestroyed());
    EXPECT_EQ(RootsNamed("Item_").size(), 1u) << "only the loose object: nothing was placed";
    EXPECT_EQ(Session.CombatCoins, 10);
    // Not even a dirty tag entity is made.
    EXPECT_EQ(world->GetEntitiesCount(), 0);
}

}  // namespace
}  // namespace PlacementTests
