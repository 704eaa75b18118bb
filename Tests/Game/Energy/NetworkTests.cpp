/*
 * Runs the energy systems over small boards and checks how items join into networks, how networks
 * are numbered and how much energy turrets get. A test places items, starts the systems it needs,
 * signals a change and runs a frame, then reads the components or the records in the session's
 * EnergyRuntime. NetworkBuildSystem numbers clusters from 1 and records their sums; when
 * EnergyNetworkSystem runs after it, the nodes end up with ids of its own, taken from grid
 * indices. The last two tests call a system's own methods directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/ECS/Systems/Energy/EnergyNetworkSystem.h"
#include "Code/ECS/Systems/Energy/EnergyTickSystem.h"
#include "Code/ECS/Systems/Energy/NetworkBuildSystem.h"
#include "Engine/Core/Time.h"
#include "EnergyBoard.h"

namespace {

using namespace EnergyTests;

struct Placed {
    int X, Y;
    Item What;
};

// Production and availability: the turret's values after the frame of a change.
struct AvailabilityCase {
    std::string Name;
    std::vector<Placed> Items;
    // Every turret listed must show the same Factor and Provided. Two turrets needing 4 beside a
    // production of 3 both get 0.75, since each is measured against the whole production.
    std::vector<std::pair<int, int>> Turrets;  // the cells whose turrets are checked
    // Production divided by need, held at 1. Rates 2 and 1 with multipliers 2 and 3 give (2 + 1) *
    // (2 + 3) = 15, so a need of 100 yields 0.15; multiplying one after the other would give 18.
    // Multipliers that add up to 0 leave the production as it is. A need of 0 counts as fully
    // covered if anything is produced, and as uncovered otherwise.
    float Factor;
    // Factor times the need, so it stops at the need: a production of 2 for a need of 1 provides
    // 1. The large need of 100 in many rows keeps that limit out of the way.
    float Provided;
};

class Availability : public ::testing::TestWithParam<AvailabilityCase> {};

TEST_P(Availability, TurretsGetTheShareOfTheirNeedTheirNetworkCovers) {
    const AvailabilityCase& c = GetParam();
    EnergyBoard board;
    board.Board(5);
    for (const Placed& p : c.Items) board.Put(p.X, p.Y, p.What);
    // The order matters: both systems write network ids, and the ones from EnergyNetworkSystem
    // must come last.
    board.Start<NetworkBuildSystem, EnergyNetworkSystem>();
    board.MarkPlaced();
    board.Frame();
    for (auto [x, y] : c.Turrets) {
        const int turret = board.At(x, y);
        // Asserted rather than expected, because the lines below read the component and need it to
        // exist.
        ASSERT_TRUE(board.Has<EnergyAvailableComponent>(turret)) << "(" << x << ", " << y << ")";
        EXPECT_FLOAT_EQ(board.Get<EnergyAvailableComponent>(turret).Factor, c.Factor) << "(" << x << ", " << y << ")";
        EXPECT_FLOAT_EQ(board.Get<EnergyAvailableComponent>(turret).ProvidedPerSec, c.Provided)
            << "(" << x << ", " << y << ")";
    }
}

// The generator stands on (0, 2); a turret needing 100 reads the production back as ProvidedPerSec.
INSTANTIATE_TEST_SUITE_P(
    Networks, Availability,
    ::testing::Values(
        AvailabilityCase{"MultipliersAddUpBeforeTheyMultiply",
                         {{0, 2, Generator(2)}, {1, 2, Solar(1)}, {2, 2, Mult(2)}, {3, 2, Mult(3)}, {4, 2, Turret(100)}},
                         {{4, 2}},
                         0.15f,
                         15.0f},
        AvailabilityCase{"WithoutMultipliersTheSumOfRates",
                         {{0, 2, Generator(2)}, {1, 2, Solar(1)}, {2, 2, Turret(100)}},
                         {{2, 2}},
                         0.03f,
                         3.0f},
        AvailabilityCase{"PanelsAwayFromTheGeneratorProduceNothing",
                         {{0, 2, Generator(2)}, {3, 0, Solar(1)}, {4, 0, Turret(1.5f)}},
                         {{4, 0}},
                         0.0f,
                         0.0f},
        AvailabilityCase{"TurretsOfOneNetworkDoNotShare",
                         {{0, 2, Generator(2)}, {1, 2, Solar(1)}, {1, 3, Turret(4)}, {1, 1, Turret(4)}},
                         {{1, 3}, {1, 1}},
                         0.75f,
                         3.0f},
        AvailabilityCase{"NoNeedIsCoveredByAnyProduction",
                         {{0, 2, Generator(2)}, {0, 3, Turret(0)}},
                         {{0, 3}},
                         1.0f,
                         0.0f},
        AvailabilityCase{"NoNeedWithoutProductionIsNotCovered", {{3, 3, Solar(0)}, {3, 4, Turret(0)}}, {{3, 4}}, 0.0f,
                         0.0f},
        AvailabilityCase{"NegativeRatesAndMultipliersCountAsZero",
                         {{0, 2, Generator(2)}, {1, 2, Solar(-5)}, {0, 1, Mult(-2)}, {0, 3, Turret(100)}},
                         {{0, 3}},
                         0.02f,
                         2.0f},
        // Each multiplier is held at 0 before they add up: 2 + 0, not 2 - 3.
        AvailabilityCase{"ANegativeMultiplierTakesNothingFromAPositiveOne",
                         {{0, 2, Generator(2)}, {0, 1, Mult(2)}, {0, 3, Mult(-3)}, {1, 2, Turret(100)}},
                         {{1, 2}},
                         0.04f,
                         4.0f},
        AvailabilityCase{"ACornerIsNoJoint",
                         {{0, 2, Generator(2)}, {1, 3, Turret(1)}},
                         {{1, 3}},
                         0.0f,
                         0.0f},
        AvailabilityCase{"TheEndOfARowDoesNotTouchTheStartOfTheNext",
                         {{4, 1, Generator(2)}, {0, 2, Turret(1)}},
                         {{0, 2}},
                         0.0f,
                         0.0f},
        AvailabilityCase{"AWireWithoutEnergyComponentsStillJoins",
                         {{0, 2, Generator(2)}, {1, 2, BareWire()}, {2, 2, Turret(1)}},
                         {{2, 2}},
                         1.0f,
                         1.0f}),
    [](const auto& testInfo) { return testInfo.param.Name; });

// Conductive clusters A on (3, 0), (3, 1) and B on (0, 1), (1, 1).
void PutClusters(EnergyBoard& board) {
    board.Board(5);
    // On a board 5 wide, A has the indices 3 and 8 and B has 5 and 6. A holds the lowest index,
    // while B holds the cell created first, as cells are made column by column. That lets the two
    // numbering orders be told apart.
    board.Put(3, 0, Wire());
    board.Put(3, 1, Wire());
    board.Put(0, 1, Wire());
    board.Put(1, 1, Wire());
}

TEST(NetworkIds, TheNetworkBuildNumbersClustersByTheirLowestCell) {
    EnergyBoard board;
    PutClusters(board);
    // Runs alone, so that its ids can be read from the nodes before EnergyNetworkSystem replaces
    // them.
    board.Start<NetworkBuildSystem>();
    board.MarkPlaced();
    board.Frame();
    EXPECT_EQ(board.NetId(3, 0), 1);
    EXPECT_EQ(board.NetId(3, 1), 1);
    EXPECT_EQ(board.NetId(0, 1), 2);
    EXPECT_EQ(board.NetId(1, 1), 2);
    ASSERT_EQ(board.session.EnergyRuntime.Networks.size(), 2u);
    // One past the last id handed out.
    EXPECT_EQ(board.session.EnergyRuntime.NextNetworkId, 3);
}

TEST(NetworkIds, TheEnergyNetworkNumbersByTheFirstCellInCreationOrder) {
    EnergyBoard board;
    PutClusters(board);
    board.Start<NetworkBuildSystem, EnergyNetworkSystem>();
    board.MarkPlaced();
    board.Frame();
    // The id is the grid index of the network's first cell, here 0 + 1 * 5 = 5, so ids are neither
    // consecutive nor counted from 1.
    EXPECT_EQ(board.NetId(0, 1), 5);
    EXPECT_EQ(board.NetId(1, 1), 5);
    EXPECT_EQ(board.NetId(3, 0), 3);
    EXPECT_EQ(board.NetId(3, 1), 3);
}

TEST(NetworkIds, ANetworkOnTheFirstCellHasIdZero) {
    EnergyBoard board;
    board.Board(5);
    board.Put(0, 0, Generator());
    board.Put(1, 0, Wire());
    board.Start<NetworkBuildSystem, EnergyNetworkSystem>();
    board.MarkPlaced();
    board.Frame();
    // Zero is a valid id, so code must not take it to mean that an item has no network.
    EXPECT_EQ(board.NetId(0, 0), 0);
    EXPECT_EQ(board.NetId(1, 0), 0);
}

TEST(NetworkBuild, RecordsEachClustersSumAndMultiplierAndAddsMissingNodes) {
    EnergyBoard board;
    board.Board(5);
    board.Put(0, 2, Generator(2));
    board.Put(1, 2, Solar(-1));
    board.Put(2, 2, Mult(3));
    board.Put(2, 3, Mult(0));  // counts as 0.01
    // Carries the conductive tag and nothing else, and stands apart from the other items, so it
    // forms a second cluster.
    const int bare = board.world->NewEntity();
    board.world->GetPool<ConductiveTagComponent>().Add(bare);
    board.Cell(4, 4).OccupantEntity = bare;
    board.Start<NetworkBuildSystem>();
    // Sets the flag without adding a tag entity: the flag alone is enough for a rebuild.
    board.Grid().DirtyTopology = true;
    board.Frame();

    const auto& networks = board.session.EnergyRuntime.Networks;
    ASSERT_EQ(networks.size(), 2u);
    // 2 + (-1) = 1: the records keep a negative rate, unlike the turret shares, where it counts as
    // zero.
    EXPECT_FLOAT_EQ(networks.at(1).ProductionSum, 1.0f);
    // 3 * 0.01 = 0.03: the records multiply the multipliers together, whereas the turret shares
    // add them up.
    EXPECT_FLOAT_EQ(networks.at(1).Multiplier, 0.03f);
    EXPECT_FLOAT_EQ(networks.at(1).Pool, 0.0f);
    ASSERT_TRUE(board.Has<EnergyNodeComponent>(bare)) << "a conductive item without a node gets one";
    EXPECT_EQ(board.Get<EnergyNodeComponent>(bare).NetworkId, 2);
}

// The runtime holds the records of the last rebuild only, however the number of
// clusters changes from one rebuild to the next.
TEST(NetworkBuild, EachRebuildReplacesTheRecords) {
    EnergyBoard board;
    board.Board(5);
    // The three producers leave a gap between them, so they start as three clusters, and the
    // differing rates show which record belongs to which.
    board.Put(0, 0, Generator(2));
    board.Put(2, 0, Solar(1));
    board.Put(4, 0, Solar(4));
    board.Start<NetworkBuildSystem>();
    auto sums = [&board] {
        std::vector<std::pair<int, float>> seen;
        for (const auto& [id, record] : board.session.EnergyRuntime.Networks)
            seen.emplace_back(id, record.ProductionSum);
        return seen;
    };
    using Sums = std::vector<std::pair<int, float>>;

    board.MarkPlaced();
    board.Frame();
    EXPECT_EQ(sums(), (Sums{{1, 2.0f}, {2, 1.0f}, {3, 4.0f}}));

    board.Put(1, 0, Wire());  // joins the generator and the first panel
    board.MarkPlaced();
    board.Frame();
    // The joined cluster sums 2 + 1 = 3, and the last panel moves from id 3 to 2: ids start over
    // at 1 on each rebuild, so they must not be kept across one.
    EXPECT_EQ(sums(), (Sums{{1, 3.0f}, {2, 4.0f}}));
    EXPECT_EQ(board.session.EnergyRuntime.NextNetworkId, 3);

    // Splits the joined cluster again. Sell sets the grid's flag itself, so this frame needs no
    // MarkPlaced.
    board.Sell(1, 0);
    // Index 0 + 4 * 5 = 20 is the highest in use, so this panel gets the last id, 4.
    board.Put(0, 4, Solar(8));
    board.Frame();
    EXPECT_EQ(sums(), (Sums{{1, 2.0f}, {2, 1.0f}, {3, 4.0f}, {4, 8.0f}}));
    EXPECT_EQ(board.session.EnergyRuntime.NextNetworkId, 5);
}

TEST(EnergyNetwork, ActsOnlyInFramesOfAChangeAndClearsItsSignals) {
    EnergyBoard board;
    board.Board(5);
    board.Put(0, 2, Generator(2));
    const int turret = board.Put(1, 2, Turret(4));
    board.Start<NetworkBuildSystem, EnergyNetworkSystem, EnergyTickSystem>();

    board.Frame();
    EXPECT_FALSE(board.Has<EnergyAvailableComponent>(turret)) << "no network before the first change";

    // Two placements in one frame leave two tag entities, and a single run has to remove both.
    board.MarkPlaced();
    board.MarkPlaced();
    board.Frame();
    // A production of 2 for a need of 4.
    EXPECT_FLOAT_EQ(board.Get<EnergyAvailableComponent>(turret).Factor, 0.5f);
    EXPECT_EQ(board.TagEntities(), 0);
    EXPECT_FALSE(board.Grid().DirtyTopology);

    // Without a change the last values stay, even when what they came from did not.
    board.Get<EnergyProducerComponent>(board.At(0, 2)).RatePerSec = 4.0f;
    board.Frame();
    EXPECT_FLOAT_EQ(board.Get<EnergyAvailableComponent>(turret).Factor, 0.5f);
    board.world->GetPool<EnergyTopologyDirtyTag>().Add(board.world->NewEntity());  // a tag alone is a change
    board.Frame();
    // The flag was clear this time, yet the share is worked out again: 4 for a need of 4.
    EXPECT_FLOAT_EQ(board.Get<EnergyAvailableComponent>(turret).Factor, 1.0f);
}

TEST(EnergyNetwork, ASaleDropsTheTurretInTheSameFrame) {
    EnergyBoard board;
    board.Board(5);
    board.Put(0, 2, Generator(2));
    board.Put(1, 2, Wire());
    const int turret = board.Put(2, 2, Turret(1.5f));
    board.Start<NetworkBuildSystem, EnergyNetworkSystem>();
    board.MarkPlaced();
    board.Frame();
    ASSERT_FLOAT_EQ(board.Get<EnergyAvailableComponent>(turret).Factor, 1.0f);

    // Removes the wire that linked generator and turret; the turret itself stays on the board.
    board.Sell(1, 2);
    board.Frame();
    // The component is kept and set to zero rather than removed, so readers still find it on a
    // turret that has lost its supply.
    EXPECT_FLOAT_EQ(board.Get<EnergyAvailableComponent>(turret).Factor, 0.0f);
    EXPECT_FLOAT_EQ(board.Get<EnergyAvailableComponent>(turret).ProvidedPerSec, 0.0f);
    // Index 2 + 2 * 5 = 12, its own cell, since no neighbour is left to join.
    EXPECT_EQ(board.NetId(2, 2), board.Index(2, 2)) << "the turret is a network of its own";
}

TEST(EnergyNetwork, WithoutAGridNothingHappensAndTheTagsStay) {
    EnergyBoard board;
    board.Start<NetworkBuildSystem, EnergyNetworkSystem>();
    // With no grid to work on, the signal has to stay, or the change would be lost.
    board.world->GetPool<EnergyTopologyDirtyTag>().Add(board.world->NewEntity());
    board.Frame();
    EXPECT_EQ(board.TagEntities(), 1);
}

TEST(EnergyNetwork, ReservoirsFollowProductionInStepsAndIgnoreSmallChanges) {
    EnergyBoard board;
    board.Board(5);
    // 1.02 lies nearer to 1.00 than to 1.05, so the reservoir stores 1.0.
    const int gen = board.Put(0, 2, Generator(1.02f));
    const int wire = board.Put(1, 2, Wire());
    board.Start<NetworkBuildSystem, EnergyNetworkSystem>();
    board.MarkPlaced();
    board.Frame();
    ASSERT_TRUE(board.Has<EnergyReservoirComponent>(wire));
    EXPECT_FLOAT_EQ(board.Get<EnergyReservoirComponent>(wire).ProdPerSec, 1.0f);
    EXPECT_FLOAT_EQ(board.Get<EnergyReservoirComponent>(wire).Current, 0.0f);

    board.Get<EnergyProducerComponent>(gen).RatePerSec = 1.06f;  // 1.05: within 0.02 of nothing, a step of 0.05
    board.MarkPlaced();
    board.Frame();
    // The stored 1.0 is 0.05 away from the new step, more than the 0.02 that is ignored, so it is
    // replaced.
    EXPECT_FLOAT_EQ(board.Get<EnergyReservoirComponent>(wire).ProdPerSec, 1.05f);

    // Written by hand because two different steps are at least 0.05 apart, so stepped values alone
    // could not come this close without being equal.
    board.Get<EnergyReservoirComponent>(wire).ProdPerSec = 1.04f;  // 0.01 away from the new step: kept
    board.MarkPlaced();
    board.Frame();
    EXPECT_FLOAT_EQ(board.Get<EnergyReservoirComponent>(wire).ProdPerSec, 1.04f);
}

// Two cells that claim one grid index: the first in creation order whose
// occupant is a member stands for it.
TEST(EnergyNetwork, OfCellsSharingAnIndexTheFirstWithAMemberCounts) {
    for (bool firstIsMember : {false, true}) {
        // Names the pass in any failure message, as both passes run through the same checks.
        SCOPED_TRACE(firstIsMember ? "a wire on the first cell" : "no member on the first cell");
        EnergyBoard board;
        board.Board(5);
        board.Put(0, 2, Generator(2));
        int first = -1;
        if (firstIsMember) {
            first = board.Put(1, 2, Wire());
        } else {
            // Its type says turret, but it has no consumer component and no conductive tag, so it
            // does not count as a member.
            first = board.world->NewEntity();
            board.world->GetPool<PlaceableObjectComponent>().Add(first).ObjectType = Type::Turret1;
            board.Cell(1, 2).OccupantEntity = first;
        }
        const int turret = board.world->NewEntity();
        board.world->GetPool<EnergyConsumerComponent>().Add(turret).NeedPerSec = 1.0f;
        // A further cell entity, made after the board's own and not listed in the grid's
        // CellEntities. It claims index 1 + 2 * 5 = 11, which the board's cell already has.
        CellComponent& later = board.world->GetPool<CellComponent>().Add(board.world->NewEntity());
        later.GridIndex = board.Index(1, 2);
        later.Position = GridCell{1, 2};
        later.OccupantEntity = turret;
        board.Start<EnergyNetworkSystem>();
        board.MarkPlaced();
        board.Frame();

        if (firstIsMember) {
            // The wire stands for the index, so the turret on the later cell is passed over and
            // gets no share.
            EXPECT_FALSE(board.Has<EnergyAvailableComponent>(turret));
            // The wire joins the generator beside it and takes the index of that cell, 0 + 2 * 5 =
            // 10.
            EXPECT_EQ(board.Get<EnergyNodeComponent>(first).NetworkId, board.Index(0, 2));
        } else {
            ASSERT_TRUE(board.Has<EnergyAvailableComponent>(turret));
            // The first cell's occupant is no member, so the turret stands for the index and
            // touches the generator: 2 for a need of 1, held at 1.
            EXPECT_FLOAT_EQ(board.Get<EnergyAvailableComponent>(turret).Factor, 1.0f);
            EXPECT_FALSE(board.Has<EnergyAvailableComponent>(first));
        }
    }
}

TEST(EnergyNetwork, NeighboursStayInsideTheBoardInTheirFixedOrder) {
    EnergyBoard board;
    board.Board(3);
    board.Start<EnergyNetworkSystem>();
    auto* system = dynamic_cast<EnergyNetworkSystem*>(board.group->GetAllSystems()[0].get());
    auto list = [&](int i) {
        // Kept in a variable so that begin and end come from the same result.
        auto n = system->Neighbours(i);
        return std::vector<int>(n.begin(), n.end());
    };
    // The centre of a 3 x 3 board shows the whole order: x - 1, x + 1, y - 1, y + 1, which are
    // index steps of -1, +1, -3 and +3.
    EXPECT_EQ(list(4), (std::vector<int>{3, 5, 1, 7}));
    EXPECT_EQ(list(0), (std::vector<int>{1, 3}));
    EXPECT_EQ(list(2), (std::vector<int>{1, 5})) << "the end of a row does not wrap to the next";
    // Index 3 is the cell (0, 1). Index 2 is one less, but it ends the row before, so it is left
    // out.
    EXPECT_EQ(list(3), (std::vector<int>{4, 0, 6}));
}

TEST(EnergyTick, CountsGameTimeInTenthsAndStartsOver) {
    EnergyBoard board;
    board.Start<EnergyTickSystem>();
    auto* tick = dynamic_cast<EnergyTickSystem*>(board.group->GetAllSystems()[0].get());
    // The clock is shared by the whole program, so it is reset before the count and again at the
    // end for the tests that follow.
    Engine::Time::Reset();
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        // Four steps of 0.04 cross a tenth of a second once, at the third.
        Engine::Time::Advance(0.04f);
        board.Frame();
        seen.push_back(tick->Accumulator());
    }
    EXPECT_FLOAT_EQ(seen[0], 0.04f);
    EXPECT_FLOAT_EQ(seen[1], 0.08f);
    // The remainder of 0.02 is dropped, not carried over; otherwise the next value would be 0.06
    // instead of 0.04.
    EXPECT_FLOAT_EQ(seen[2], 0.0f) << "0.12 would pass a tick";
    EXPECT_FLOAT_EQ(seen[3], 0.04f);
    Engine::Time::Reset();
}

}  // namespace
