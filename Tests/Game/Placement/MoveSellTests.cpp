/*
 * Drives moves and sales through the session's pending lists: a test queues requests, runs one
 * Frame and then compares the grid, the item, its scene object and the coins. The move tests share
 * a wire already standing on (1, 0), with the topology flag cleared so that a later change can be
 * seen. The sale tests build the board but leave Start to each test, because item records must be
 * chosen before it. Occupancy is held twice, as the cell's OccupantEntity and the item's
 * GridIndex, and both sides must agree after a move.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "PlacementFixture.h"

namespace PlacementTests {
namespace {

// ---- Moves ----

class ObjectMove : public PlacementFixture {
public:
    int item = -1;
    SceneObject* object = nullptr;

    // The base set-up comes first because BuildGrid creates its cell views in the scene made
    // there. Placing the wire needs the systems, so Start precedes PlaceItem.
    void SetUp() override {
        PlacementFixture::SetUp();
        BuildGrid();
        Start();
        std::tie(item, object) = PlaceItem(Type::Wire, 1, 0);
        ASSERT_NE(object, nullptr);
        GridOf().DirtyTopology = false;
    }

    // With cellIndex at -1 the target cell is found from the position. The last argument is the
    // wire's present position, even when target is a part of it or something else.
    void QueueMove(SceneObject* target, int x, int y, int cellIndex = -1) {
        Session.PendingMoves.emplace_back(target, CellPosition(x, y), cellIndex, object->GetTransform().Position());
    }
    // Checks the link in both directions, as a move that updates one side alone would leave the
    // grid inconsistent.
    void ExpectAt(int x, int y) {
        EXPECT_EQ(world->GetPool<PlaceableObjectComponent>().Get(item).GridIndex, Index(x, y));
        EXPECT_EQ(Cell(x, y).OccupantEntity, item);
    }
};

struct RefusedMove {
    const char* Name;
    // Runs on the finished board, after the wire has been placed, and makes the target cell unfit.
    std::function<void(ObjectMove&)> Prepare;
    int X, Y;
};

class ObjectMoveRefused : public ObjectMove, public ::testing::WithParamInterface<RefusedMove> {};

TEST_P(ObjectMoveRefused, LeavesTheGridAsItWas) {
    const RefusedMove& c = GetParam();
    c.Prepare(*this);
    // Prepare may have placed another item, which can raise the flag again, so it is cleared once
    // more before the move.
    GridOf().DirtyTopology = false;
    // Either -1 or the other item's entity; a refused move must leave whichever it was.
    const int targetOccupant = Cell(c.X, c.Y).OccupantEntity;
    const Engine::Vec3 dropped = CellPosition(c.X, c.Y);
    object->GetTransform().SetPosition(dropped);  // the drag set it down at the drop point
    QueueMove(object, c.X, c.Y);
    Frame();

    // A refused request is still consumed, so it is not tried again in the next frame.
    EXPECT_TRUE(Session.PendingMoves.empty());
    ExpectAt(1, 0);
    EXPECT_TRUE(Cell(1, 0).CellView()->IsOccupied());
    EXPECT_EQ(Cell(c.X, c.Y).OccupantEntity, targetOccupant);
    EXPECT_FALSE(GridOf().DirtyTopology);
    EXPECT_EQ(object->GetTransform().Position(), dropped) << "a skipped move does not touch the object";
}

const RefusedMove refusedMoves[] = {
    {"OccupiedByAnother", [](ObjectMove& f) { f.PlaceItem(Type::Turret1, 3, 0, {.NeedPerSec = 1.0f}); }, 3, 0},
    {"Blocked", [](ObjectMove& f) { f.Cell(0, 3).Blocked = true; }, 0, 3},
    {"Centre",
     [](ObjectMove& f) {
         // BuildGrid leaves the centre blocked and without a view. Both are undone here, so
         // IsCenter is the remaining reason to refuse the move.
         CellComponent& centre = f.Cell(2, 2);
         centre.Blocked = false;
         centre.View = f.scene->CreateObject("CentreView");
         centre.View->GetTransform().SetPosition(f.CellPosition(2, 2));
     },
     2, 2},
};

INSTANTIATE_TEST_SUITE_P(Placement, ObjectMoveRefused, ::testing::ValuesIn(refusedMoves),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(ObjectMove, ToAFreeCellMovesTheOccupancyTheIndexAndTheObject) {
    QueueMove(object, 4, 3);
    // With cells 2 wide, (4, 3) has its centre at (4, 1.5, 2) and the request points at (4.4, 1.5,
    // 1.7). The object must end on the centre, not on the requested point.
    Session.PendingMoves.back().WorldPosition += Engine::Vec3(0.4f, 0.0f, -0.3f);  // near the cell, not on it
    Frame();

    ExpectAt(4, 3);
    EXPECT_EQ(Cell(1, 0).OccupantEntity, -1);
    EXPECT_FALSE(Cell(1, 0).CellView()->IsOccupied());
    EXPECT_TRUE(Cell(4, 3).CellView()->IsOccupied());
    const Engine::Vec3 at = object->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, CellPosition(4, 3).x);
    // The height is the view's 1.5; a centre computed from the grid would give 0.
    EXPECT_FLOAT_EQ(at.y, CellPosition(4, 3).y);
    EXPECT_FLOAT_EQ(at.z, CellPosition(4, 3).z);
    EXPECT_TRUE(GridOf().DirtyTopology);
    EXPECT_TRUE(EntitiesWith<EnergyTopologyDirtyTag>().size() == 1u) << "only the placement's tag: moves add none";
}

// The item's own occupancy does not count as a taken cell, so the move goes through and pulls the
// object back from its offset of (0.3, 2, 0.2).
TEST_F(ObjectMove, OntoItsOwnCellReseatsTheObjectAndStillFlagsTheTopology) {
    object->GetTransform().SetPosition(CellPosition(1, 0) + Engine::Vec3(0.3f, 2.0f, 0.2f));
    QueueMove(object, 1, 0);
    Frame();

    ExpectAt(1, 0);
    EXPECT_TRUE(Cell(1, 0).CellView()->IsOccupied());
    const Engine::Vec3 at = object->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, CellPosition(1, 0).x);
    EXPECT_FLOAT_EQ(at.y, CellPosition(1, 0).y);
    EXPECT_FLOAT_EQ(at.z, CellPosition(1, 0).z);
    EXPECT_TRUE(GridOf().DirtyTopology);
}

// The request names a child, yet the root has to travel: moving the child alone would leave the
// item standing on its old cell.
TEST_F(ObjectMove, ItemIsFoundFromAPartOfItsObjectAndMovedByItsRoot) {
    SceneObject* part = object->AddChild(std::make_unique<SceneObject>("Collider"));
    part->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    QueueMove(part, 0, 4);
    Frame();

    ExpectAt(0, 4);
    const Engine::Vec3 at = object->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, CellPosition(0, 4).x);
    EXPECT_FLOAT_EQ(at.z, CellPosition(0, 4).z);
}

// The position points at (0, 0) but the index is 3 + 4 * 5 = 23, which is (3, 4), and the index
// decides.
TEST_F(ObjectMove, GivenCellIndexWinsOverThePositionAndACellWithoutViewUsesTheComputedCentre) {
    Cell(3, 4).View = nullptr;
    QueueMove(object, 0, 0, Index(3, 4));
    Frame();

    ExpectAt(3, 4);
    const Engine::Vec3 at = object->GetTransform().Position();
    const Engine::Vec3 centre = ObjectMoveSystem::CellCenterWorld({3, 4}, GridOf(), *gridConfig);
    EXPECT_FLOAT_EQ(at.x, centre.x);
    // Height 0 marks the computed centre, since a view would have given 1.5.
    EXPECT_FLOAT_EQ(at.y, 0.0f);
    EXPECT_FLOAT_EQ(at.z, centre.z);
}

// Requests run in queue order and each sees the result of the one before. Judged by the occupancy
// at the start of the frame, the third request would fail, because the other wire still held (3,
// 0) then.
TEST_F(ObjectMove, MovesOfOneFrameSeeTheOccupancyLeftByTheOnesBefore) {
    auto [other, otherObject] = PlaceItem(Type::Wire, 3, 0);
    ASSERT_NE(otherObject, nullptr);
    // First onto (3, 0), taken by the other wire: skipped. Then the other wire to (0, 3),
    // the first to (3, 0), now free, and the other back onto the first one's old cell.
    QueueMove(object, 3, 0);
    Session.PendingMoves.emplace_back(otherObject, CellPosition(0, 3), -1, CellPosition(3, 0));
    QueueMove(object, 3, 0);
    Session.PendingMoves.emplace_back(otherObject, CellPosition(1, 0), -1, CellPosition(0, 3));
    Frame();

    ExpectAt(3, 0);
    EXPECT_EQ(Cell(1, 0).OccupantEntity, other);
    EXPECT_EQ(Cell(0, 3).OccupantEntity, -1);
    EXPECT_EQ(world->GetPool<PlaceableObjectComponent>().Get(other).GridIndex, Index(1, 0));
}

// The three requests aim at a free cell, so a refusal can come only from what they name.
TEST_F(ObjectMove, RequestsNamingNoItemAreSkipped) {
    SceneObject* stranger = scene->CreateObject("Stranger");
    Session.PendingMoves.emplace_back(stranger, CellPosition(4, 4), -1, Engine::Vec3(0.0f));
    Session.PendingMoves.emplace_back(nullptr, CellPosition(4, 4), -1, Engine::Vec3(0.0f));
    Session.PendingMoves.emplace_back(object, CellPosition(4, 4), -1, Engine::Vec3(0.0f));
    // The object alone would lead to the wire, but a given entity takes precedence and there is no
    // falling back to the object.
    Session.PendingMoves.back().EntityId = CellEntity(0, 0);  // an entity without a placeable part
    Frame();

    ExpectAt(1, 0);
    EXPECT_EQ(Cell(4, 4).OccupantEntity, -1);
    EXPECT_FALSE(GridOf().DirtyTopology);
}

// The entity id is enough by itself; compare the request above with a null object and no id, which
// is skipped.
TEST_F(ObjectMove, GivenEntityIsMovedEvenWithoutAnObject) {
    Session.PendingMoves.emplace_back(nullptr, CellPosition(4, 1), -1, Engine::Vec3(0.0f));
    Session.PendingMoves.back().EntityId = item;
    Frame();
    ExpectAt(4, 1);
    EXPECT_TRUE(GridOf().DirtyTopology);
}

// ---- Sales ----

class ObjectSell : public PlacementFixture {
public:
    // Sound has to be switched on before Start, which binds the cue player into the container.
    // Start is left to the tests so that they can replace Items first.
    void SetUp() override {
        PlacementFixture::SetUp();
        WithSound = true;
        BuildGrid();
    }
};

struct RefundCase {
    // The share withheld from the price, not the share paid back: 25 on a cost of 10 leaves 7.5,
    // which rounds to 8.
    int Percent;
    int Cost;
    int Refund;
};

class SaleRefund : public ObjectSell, public ::testing::WithParamInterface<RefundCase> {};

// Checks the refund twice, as coins added by a sale and as the direct result of ComputeRefund.
TEST_P(SaleRefund, RefundsTheUnwithheldShareRoundedHalfToEven) {
    const RefundCase& c = GetParam();
    Items = PlaceableItemsConfig::Values{
        .Items = {PlaceableItemData({.Type = Type::SolarPanel, .CombatCost = c.Cost, .SellRefundPercent = c.Percent})}};
    Start();
    auto [e, object] = PlaceItem(Type::SolarPanel, 3, 3);
    ASSERT_NE(object, nullptr);
    Session.CombatCoins = 20;
    Session.PendingSells.emplace_back(e, object);
    Frame();

    EXPECT_EQ(Session.CombatCoins, 20 + c.Refund);
    EXPECT_EQ(ObjectSellSystem::ComputeRefund(*itemsConfig->Items()[0]), c.Refund);
}

// Halves go to the even neighbour: 2.5 gives 2, 1.5 gives 2 and 3.5 gives 4. Percentages outside 0
// to 100 act as the nearer limit, so -20 refunds the full 10 and 150 nothing, and a negative cost
// refunds 0.
const RefundCase refundCases[] = {
    {50, 5, 2},   {50, 3, 2},  {50, 7, 4},    {50, 1, 0},   {50, 9, 4},  {50, 10, 5}, {25, 10, 8}, {75, 10, 2},
    {100, 10, 0}, {0, 10, 10}, {-20, 10, 10}, {150, 10, 0}, {50, -4, 0}, {50, 0, 0},  {33, 3, 2},
};

INSTANTIATE_TEST_SUITE_P(Placement, SaleRefund, ::testing::ValuesIn(refundCases), [](const auto& testInfo) {
    // GoogleTest accepts only letters, digits and underscores in these names, so a minus sign is
    // spelled out: -20 becomes minus20.
    auto name = [](int v) { return v < 0 ? "minus" + std::to_string(-v) : std::to_string(v); };
    return "withheld_" + name(testInfo.param.Percent) + "_cost_" + name(testInfo.param.Cost);
});

TEST_F(ObjectSell, ARefundNearTheLargestIntStopsThere) {
    Items = PlaceableItemsConfig::Values{
        .Items = {PlaceableItemData({.Type = Type::SolarPanel, .CombatCost = 10, .SellRefundPercent = 50})}};
    Start();
    auto [e, object] = PlaceItem(Type::SolarPanel, 3, 3);
    ASSERT_NE(object, nullptr);
    // The refund is 5 and there is room for 2, so a plain int addition would overflow.
    Session.CombatCoins = 2147483647 - 2;
    Session.PendingSells.emplace_back(e, object);
    Frame();
    EXPECT_EQ(Session.CombatCoins, 2147483647);
}

TEST_F(ObjectSell, SaleFreesTheCellRemovesTheItemPlaysTheCueAndRefunds) {
    Start();
    auto [e, object] = PlaceItem(Type::Turret2, 0, 1, {.NeedPerSec = 1.0f});
    ASSERT_NE(object, nullptr);
    GridOf().DirtyTopology = false;
    // A tracking reference taken before the sale; it turns false once the object is destroyed,
    // where the raw pointer would dangle.
    Engine::Ref<SceneObject> alive(object);
    // Drops whatever was played up to here, so the cue list below holds the sale's sounds alone.
    audio.ClearEvents();
    // Found from the object, as the drag asks: the request names no entity.
    Session.PendingSells.emplace_back(-1, object);
    Frame();

    EXPECT_TRUE(Session.PendingSells.empty());
    EXPECT_EQ(Cell(0, 1).OccupantEntity, -1);
    EXPECT_FALSE(Cell(0, 1).CellView()->IsOccupied());
    EXPECT_FALSE(alive) << "the object is destroyed";
    EXPECT_FALSE(world->IsAlive(e)) << "the entity is deleted";
    EXPECT_EQ(audio.SfxPlayed(), (std::vector<std::string>{"remove_placeable"}));
    EXPECT_EQ(Session.CombatCoins, 12) << "half of 5, rounded to even";
    EXPECT_TRUE(GridOf().DirtyTopology);
    EXPECT_TRUE(EntitiesWith<EnergyTopologyDirtyTag>().size() == 1u) << "only the placement's tag: sales add none";
}

// Two ways to get no coins: half of 1 is 0.5 and rounds to 0, and the panel has no record to price
// it. Removal must not depend on a refund.
TEST_F(ObjectSell, ZeroRefundOrUnknownTypeStillRemovesTheItem) {
    Items = PlaceableItemsConfig::Values{.Items = {PlaceableItemData({.Type = Type::Wire, .CombatCost = 1})}};
    Start();
    auto [wire, wireObject] = PlaceItem(Type::Wire, 0, 0);
    auto [panel, panelObject] = PlaceItem(Type::SolarPanel, 4, 4);  // not among the items
    ASSERT_NE(wireObject, nullptr);
    ASSERT_NE(panelObject, nullptr);
    GridOf().DirtyTopology = false;
    audio.ClearEvents();
    Session.PendingSells.emplace_back(wire, wireObject);
    Session.PendingSells.emplace_back(panel, panelObject, Type::Wire);  // the request's type is not trusted
    Frame();

    EXPECT_EQ(Session.CombatCoins, 10);
    EXPECT_EQ(Cell(0, 0).OccupantEntity, -1);
    EXPECT_EQ(Cell(4, 4).OccupantEntity, -1);
    EXPECT_FALSE(world->IsAlive(wire));
    EXPECT_FALSE(world->IsAlive(panel));
    EXPECT_EQ(PlacedCount(), 0);
    EXPECT_EQ(audio.SfxPlayed().size(), 2u) << "one cue per sold item";
    EXPECT_TRUE(GridOf().DirtyTopology);
}

// Covers an object that is no item, a request naming nothing, and an entity that is a cell. The
// cell's entity and the stranger must survive, as a sale deletes what it resolves to.
TEST_F(ObjectSell, SkippedSalesChangeNothing) {
    Start();
    auto [e, object] = PlaceItem(Type::Wire, 0, 0);
    ASSERT_NE(object, nullptr);
    GridOf().DirtyTopology = false;
    audio.ClearEvents();
    SceneObject* stranger = scene->CreateObject("Stranger");
    Session.PendingSells.emplace_back(-1, stranger);
    Session.PendingSells.emplace_back(-1, nullptr);
    Session.PendingSells.emplace_back(CellEntity(3, 3), nullptr);  // an entity without a placeable part
    Frame();

    EXPECT_EQ(Cell(0, 0).OccupantEntity, e);
    EXPECT_TRUE(world->IsAlive(e));
    EXPECT_TRUE(world->IsAlive(CellEntity(3, 3)));
    EXPECT_FALSE(stranger->IsDestroyed());
    EXPECT_TRUE(audio.SfxPlayed().empty());
    EXPECT_FALSE(GridOf().DirtyTopology);
    EXPECT_EQ(Session.CombatCoins, 10);
}

TEST_F(ObjectSell, CellHeldByAnotherEntityIsLeftAlone) {
    Start();
    auto [e, object] = PlaceItem(Type::Wire, 0, 0);
    ASSERT_NE(object, nullptr);
    const int other = world->NewEntity();
    // Forces a mismatch: the wire's GridIndex still points at this cell while the cell names
    // another entity. The sale may free a cell only if it holds the sold item, but the wire itself
    // is still deleted.
    Cell(0, 0).OccupantEntity = other;
    Session.PendingSells.emplace_back(e, object);
    Frame();

    EXPECT_EQ(Cell(0, 0).OccupantEntity, other);
    EXPECT_FALSE(world->IsAlive(e));
}

}  // namespace
}  // namespace PlacementTests
