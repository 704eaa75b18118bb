/*
 * Checks which port stubs an energy piece shows toward its four neighbours. The ports system
 * recomputes a mask for each piece every frame from cell occupants and network ids, and the view
 * turns that mask into visible stubs. Bits are 1 up, 2 right, 4 down and 8 left, in the mask as in
 * the value the board helper reads back. Several tests set ids and occupants by hand to isolate
 * the link rule; others run the network systems too, because their order within a frame decides
 * which ids the ports system sees.
 */
#include <gtest/gtest.h>

#include <string>

#include "Code/ECS/Systems/Energy/AutoPortsSystem.h"
#include "Code/ECS/Systems/Energy/AutoWireShapeSystem.h"
#include "Code/ECS/Systems/Energy/EnergyNetworkSystem.h"
#include "Code/ECS/Systems/Energy/NetworkBuildSystem.h"
#include "Code/Views/PortsView.h"
#include "EnergyBoard.h"

namespace {

using namespace EnergyTests;

// What stands on the neighbouring cell, for the link rule.
enum class Neighbour { Nothing, PlainItem, ConductiveOnly, NodeWithoutId, NodeSameId, NodeOtherId };

// MyId is the network id of the centre piece, where 0 and negative values both count as having
// none. Linked says whether the right stub should show.
struct LinkCase {
    const char* Name;
    int MyId;
    Neighbour Right;
    bool Linked;
};

class LinkRule : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkRule, AStubShowsTowardALinkedNeighbour) {
    const LinkCase& c = GetParam();
    EnergyBoard board;
    board.Board(3);
    const int me = board.Put(1, 1, Solar());
    board.Get<EnergyNodeComponent>(me).NetworkId = c.MyId;
    PortsView* view = board.GivePorts(me);
    if (c.Right != Neighbour::Nothing) {
        // The neighbour is built from bare components instead of a ready-made item, so it has
        // exactly the parts its kind names. It counts as standing there only through the
        // OccupantEntity assignment below.
        const int other = board.world->NewEntity();
        board.world->GetPool<PlaceableObjectComponent>().Add(other);
        if (c.Right == Neighbour::ConductiveOnly) board.world->GetPool<ConductiveTagComponent>().Add(other);
        // Indexed by Neighbour: entry 3 is a node without id, entry 4 copies the centre's id,
        // entry 5 is 7, which differs from the ids used in the table. The first three entries are
        // never read, as those kinds get no node.
        const int ids[] = {0, 0, 0, 0, c.MyId, 7};
        if (c.Right >= Neighbour::NodeWithoutId)
            board.world->GetPool<EnergyNodeComponent>().Add(other).NetworkId = ids[static_cast<int>(c.Right)];
        board.Cell(2, 1).OccupantEntity = other;
    }
    board.Start<AutoPortsSystem>();
    board.Frame();
    EXPECT_EQ(EnergyBoard::StubsShown(*view), c.Linked ? 2 : 0);
    EXPECT_EQ(view->LastMask(), c.Linked ? 2 : 0);
}

// A piece without an id links to any neighbour that is conductive or has a node. A piece with id 3
// needs a node whose id is 3 or unset, so a neighbour with the conductive tag alone is refused, as
// is id 7. A free cell or a plain item never links.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkRule,
    ::testing::Values(LinkCase{"NoIdFreeCell", 0, Neighbour::Nothing, false},
                      LinkCase{"IdFreeCell", 3, Neighbour::Nothing, false},
                      LinkCase{"NoIdPlainItem", 0, Neighbour::PlainItem, false},
                      LinkCase{"IdPlainItem", 3, Neighbour::PlainItem, false},
                      LinkCase{"NoIdConductiveOnly", 0, Neighbour::ConductiveOnly, true},
                      LinkCase{"NegativeIdConductiveOnly", -1, Neighbour::ConductiveOnly, true},
                      LinkCase{"IdConductiveOnly", 3, Neighbour::ConductiveOnly, false},
                      LinkCase{"NoIdNodeWithoutId", 0, Neighbour::NodeWithoutId, true},
                      LinkCase{"IdNodeWithoutId", 3, Neighbour::NodeWithoutId, true},
                      LinkCase{"IdNodeSameId", 3, Neighbour::NodeSameId, true},
                      LinkCase{"IdNodeOtherId", 3, Neighbour::NodeOtherId, false},
                      LinkCase{"NoIdNodeWithAnId", 0, Neighbour::NodeOtherId, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST(Ports, StubsFollowTheBoardEveryFrameAndNeverPointOffIt) {
    EnergyBoard board;
    board.Board(3);
    const int me = board.Put(0, 1, Solar());
    PortsView* view = board.GivePorts(me);
    EXPECT_EQ(EnergyBoard::StubsShown(*view), 0) << "hidden when created";
    board.Put(0, 2, Wire());
    board.Put(1, 1, Wire());
    board.Start<AutoPortsSystem>();
    board.Frame();
    // On (0, 1) the wire at (0, 2) is up, bit 1, and the one at (1, 1) is right, bit 2. The left
    // side lies off the board and must be skipped, not read.
    EXPECT_EQ(EnergyBoard::StubsShown(*view), 1 | 2) << "up and right; the left edge has no neighbour";

    board.Sell(1, 1);  // no change flag needed: stubs are recomputed every frame
    // Cleared by hand so that the frame runs with no pending topology change; the right stub still
    // has to vanish.
    board.Grid().DirtyTopology = false;
    board.Frame();
    EXPECT_EQ(EnergyBoard::StubsShown(*view), 1);
}

TEST(Ports, AMovedItemIsFoundOnItsCellAndAnItemOnNoCellShowsNothing) {
    EnergyBoard board;
    board.Board(3);
    const int me = board.Put(1, 1, Solar());
    board.Put(1, 2, Wire());
    board.Put(2, 0, Wire());
    PortsView* view = board.GivePorts(me);
    board.Start<AutoPortsSystem>();
    // Standing on (2, 1) while its component still names (1, 1).
    board.Cell(1, 1).OccupantEntity = -1;
    board.Cell(2, 1).OccupantEntity = me;
    board.Frame();
    EXPECT_EQ(EnergyBoard::StubsShown(*view), 4) << "the wire below (2, 1)";

    board.Cell(2, 1).OccupantEntity = -1;
    board.Frame();
    EXPECT_EQ(EnergyBoard::StubsShown(*view), 0);
}

TEST(Ports, AnUnchangedMaskTouchesNoStub) {
    EnergyBoard board;
    board.Board(3);
    const int me = board.Put(1, 1, Solar());
    PortsView* view = board.GivePorts(me);
    // Makes 0 the last applied mask, so the next call with 0 is a repeat and returns without
    // writing to the stubs. The stub switched on by hand survives it, and only the differing mask
    // 8 sets the stubs anew and hides Up again.
    view->ApplyMask(0);
    view->Up->SetActive(true);  // someone else's doing
    view->ApplyMask(0);
    EXPECT_TRUE(view->Up->ActiveSelf());
    view->ApplyMask(8);
    EXPECT_EQ(EnergyBoard::StubsShown(*view), 8);
}

TEST(Ports, AnItemWithoutPortsOrWithoutAViewIsSkipped) {
    EnergyBoard board;
    board.Board(3);
    const int me = board.Put(1, 1, Solar());
    board.Put(1, 2, Wire());
    PortsView* view = board.GivePorts(me);
    // The wire above would give mask 1 if the piece were processed, so a last mask of 0 shows it
    // was skipped, first for the cleared flag and then for the missing view.
    board.Get<EnergyNodeComponent>(me).HasPorts = false;
    board.Start<AutoPortsSystem>();
    board.Frame();
    EXPECT_EQ(view->LastMask(), 0);
    board.Get<EnergyNodeComponent>(me).HasPorts = true;
    board.Get<EnergyNodeComponent>(me).PortsView.Reset();
    board.Frame();
    EXPECT_EQ(view->LastMask(), 0);
}

// In the frame of a placement the network build's cluster numbers are in force:
// the generator and the new wire share one, while the turret, a node without a
// conductive tag, still has its id from the last rebuild until the energy
// network runs later in the frame.
TEST(Ports, ANodeWithoutConductiveTagLinksToANewWireOneFrameLate) {
    EnergyBoard board;
    board.Board(5);
    const int gen = board.Put(0, 2, Generator());
    const int turret = board.Put(2, 2, Turret(1));
    PortsView* genPorts = board.GivePorts(gen);
    PortsView* turretPorts = board.GivePorts(turret);
    // The order is what this test is about: the build numbers its clusters first, the ports system
    // reads ids next, and the energy network rewrites them last. The ports system therefore sees
    // this frame's cluster numbers on conductive pieces but last rebuild's ids on other nodes.
    board.Start<NetworkBuildSystem, AutoWireShapeSystem, AutoPortsSystem, EnergyNetworkSystem>();
    board.MarkPlaced();
    board.Frame();
    // Each lone piece has its cell index as id, y * width + x: (0, 2) gives 2 * 5 + 0 = 10 and (2,
    // 2) gives 12.
    ASSERT_EQ(board.NetId(0, 2), 10);
    ASSERT_EQ(board.NetId(2, 2), 12);

    board.Put(1, 2, Wire());
    board.MarkPlaced();
    board.Frame();
    EXPECT_EQ(EnergyBoard::StubsShown(*genPorts), 2);
    EXPECT_EQ(EnergyBoard::StubsShown(*turretPorts), 0) << "ids 12 and 1 differ in this frame";
    // No new placement is marked: the energy network gave the three pieces a common id at the end
    // of the previous frame, so one more frame is enough for the turret's left stub, bit 8.
    board.Frame();
    EXPECT_EQ(EnergyBoard::StubsShown(*turretPorts), 8);
    EXPECT_EQ(EnergyBoard::StubsShown(*genPorts), 2);
}

TEST(Ports, ANetworkWithIdZeroLinksToEveryEnergyNeighbour) {
    EnergyBoard board;
    board.Board(3);
    // Cell (0, 0) has index 0, so this network's real id is 0, the value the link rule reads as no
    // id. Its pieces then link to any energy neighbour, even the turret whose id is set to 5
    // below.
    const int gen = board.Put(0, 0, Generator());
    board.Put(1, 0, Wire());
    const int turret = board.Put(0, 1, Turret(1));
    PortsView* view = board.GivePorts(gen);
    board.Start<NetworkBuildSystem, AutoPortsSystem, EnergyNetworkSystem>();
    board.MarkPlaced();
    board.Frame();
    board.Get<EnergyNodeComponent>(turret).NetworkId = 5;  // a stale id elsewhere does not matter to id 0
    board.Frame();
    EXPECT_EQ(board.NetId(0, 0), 0);
    EXPECT_EQ(EnergyBoard::StubsShown(*view), 1 | 2);
}

// One letter per bit in the order up, right, down, left, with a dash where the bit is clear: 10 =
// 2 + 8 gives -R-L. A negative mask is no mask at all, unlike 0.
TEST(Ports, MaskToString) {
    EXPECT_EQ(AutoPortsSystem::MaskToString(-1), "(none)");
    EXPECT_EQ(AutoPortsSystem::MaskToString(0), "----");
    EXPECT_EQ(AutoPortsSystem::MaskToString(5), "U-D-");
    EXPECT_EQ(AutoPortsSystem::MaskToString(10), "-R-L");
    EXPECT_EQ(AutoPortsSystem::MaskToString(15), "URDL");
}

}  // namespace
