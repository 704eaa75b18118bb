/*
 * Drives EnergyWaveRouterSystem on small boards and checks the segment time, cycle length and
 * per-node directions it works out. A fixture test places items, calls Start, marks the placement
 * and then moves game time with At, because the router plans at the end of a cycle and not at
 * once. The results are read from the single EnergyWaveRuntime component, from the nodes and from
 * the "[WaveRouter]" log lines. The router runs between NetworkBuildSystem and
 * EnergyNetworkSystem, so the network ids it sees in the frame of a change differ from those it
 * sees in later frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/ECS/Components/Puzzle/EnergyWaveRuntime.h"
#include "Code/ECS/Systems/Energy/EnergyNetworkSystem.h"
#include "Code/ECS/Systems/Energy/EnergyWaveRouterSystem.h"
#include "Code/ECS/Systems/Energy/NetworkBuildSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "EnergyBoard.h"

namespace {

using namespace EnergyTests;

// The board's network systems and the router in their update-group order, on
// game time that starts at 0.
class Router : public ::testing::Test {
protected:
    // Shared by the helpers below. Items are placed on it before or after Start, and the router's
    // runtime entity lives in its world.
    EnergyBoard board;
    Engine::LogCapture log;

    // Game time is global state, so it is reset before and after each test; a time left over from
    // another test would shift the start of the first cycle. The Build phase is needed too, since
    // cycles do not run in the menu.
    void SetUp() override {
        Engine::Time::Reset();
        board.session.Phase = GamePhase::Build;
    }
    void TearDown() override { Engine::Time::Reset(); }

    void Start() { board.Start<NetworkBuildSystem, EnergyWaveRouterSystem, EnergyNetworkSystem>(); }
    // Index 1 is the router's place in the type list given to Start. Reordering that list makes
    // the cast yield null, so both have to change together. Start must have run before this is
    // called.
    EnergyWaveRouterSystem& System() {
        return *dynamic_cast<EnergyWaveRouterSystem*>(board.group->GetAllSystems()[1].get());
    }
    EnergyWaveRuntime& Runtime() { return board.Get<EnergyWaveRuntime>(System().RuntimeEntity()); }
    // Advances game time and runs one frame.
    void At(float seconds) {
        // The value is an absolute time, not a step: At(2.0f) after At(0.5f) puts the clock at 2
        // s.
        Engine::Time::State().Time = seconds;
        board.Frame();
    }
    // Looks the entity up through the grid cell, so it works for an item still standing on its
    // cell. Tests that detach an item or alter its node keep the entity number from Put instead.
    EnergyNodeComponent& Node(int x, int y) { return board.Get<EnergyNodeComponent>(board.At(x, y)); }
    std::vector<std::string> Lines() { return log.WithPrefix("[WaveRouter]"); }
};

// The clock is set to 3 s before Start, which proves that the cycle and epoch starts are taken
// from the current game time and not from zero.
TEST_F(Router, CreatesTheRuntimeWithItsCreationValuesAtInit) {
    Engine::Time::State().Time = 3.0f;
    board.Board(3);
    Start();
    const EnergyWaveRuntime& rt = Runtime();
    EXPECT_FLOAT_EQ(rt.BaseSeg, 2.0f);
    EXPECT_FLOAT_EQ(rt.MinSeg, 0.5f);
    EXPECT_FLOAT_EQ(rt.SpeedK, 0.1f);
    EXPECT_FLOAT_EQ(rt.Seg, 2.0f);
    EXPECT_FLOAT_EQ(rt.CycleDuration, 2.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(rt.CycleStartTime), 3.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(rt.EpochStart), 3.0f);
    EXPECT_EQ(rt.Generation, 0);
    EXPECT_EQ(board.world->Filter<EnergyWaveRuntime>().End().GetEntitiesCount(), 1);
}

// The segment time of 1.0 differs from the creation value of 2.0, so it shows that init adopts the
// entity and leaves its values as they were.
TEST_F(Router, ReusesARuntimeEntityThatAlreadyExists) {
    board.Board(3);
    const int existing = board.world->NewEntity();
    board.world->GetPool<EnergyWaveRuntime>().Add(existing).Seg = 1.0f;
    Start();
    EXPECT_EQ(System().RuntimeEntity(), existing);
    EXPECT_FLOAT_EQ(Runtime().Seg, 1.0f);
}

// One measured production per second and the segment time it must lead to.
struct SegCase {
    float Production;
    float Seg;
};

class SegmentTime : public Router, public ::testing::WithParamInterface<SegCase> {};

// The segment time is BaseSeg - SpeedK x production, held at MinSeg or above. A production of 5
// gives 2.0 - 0.1 x 5 = 1.5; 15 gives exactly the floor of 0.5, and 16 would give 0.4 but stays at
// 0.5.
TEST_P(SegmentTime, FollowsTheMeasuredProduction) {
    board.Board(5);
    board.Put(1, 1, Generator(GetParam().Production));
    Start();
    board.MarkPlaced();
    At(1.0f);
    EXPECT_EQ(Runtime().Generation, 0) << "the first cycle lasts 2 s";
    // A time equal to the end of the cycle already counts as its end, so the first plan is made in
    // this frame.
    At(2.0f);
    EXPECT_EQ(Runtime().Generation, 1);
    EXPECT_NEAR(Runtime().Seg, GetParam().Seg, 1e-6f);
    // Turret fire reads the production back from the segment time.
    const float readBack = (Runtime().BaseSeg - Runtime().Seg) / Runtime().SpeedK;
    // For 5 the way back is (2.0 - 1.5) / 0.1 = 5. Production above 15 is lost in the floor, so 16
    // reads back as 15, hence the min.
    EXPECT_NEAR(readBack, std::min(GetParam().Production, 15.0f), 1e-4f);
}

// The test name is built from the production cut to a whole number. Names must be unique within
// the suite, so two cases such as 1.2 and 1.7 would clash.
INSTANTIATE_TEST_SUITE_P(Productions, SegmentTime,
                         ::testing::Values(SegCase{0, 2.0f}, SegCase{1, 1.9f}, SegCase{5, 1.5f}, SegCase{10, 1.0f},
                                           SegCase{15, 0.5f}, SegCase{16, 0.5f}),
                         [](const auto& testInfo) { return "P" + std::to_string(int(testInfo.param.Production)); });

// A generator and three wires in a row have depths 0 to 3. The cycle lasts (MaxDepth + 1) x Seg =
// 4 x 1.8 = 7.2 s, so a plan made at 2.0 s holds until 9.2 s.
TEST_F(Router, LogsEachPlanningCycleAndTimesTheNextOneByDepth) {
    board.Board(5);
    board.Put(0, 2, Generator(2));
    board.Put(1, 2, Wire());
    board.Put(2, 2, Wire());
    board.Put(3, 2, Wire());
    Start();
    board.MarkPlaced();
    At(2.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "[WaveRouter] Rebuild start. PrevGen=0 -> NextGen=1. Generators=1, GenNet=1, "
                           "ProdPerSec=2.000, Seg=(1.800)",
                           "[WaveRouter] Plans done. NodesPlanned=4, MaxDepth=3, Cycle=7.200, Start=2.000"}))
        << "the network build's cluster id is in force in the frame of the change";
    // The generator is the root of the walk, so nothing flows into it. Directions name the side of
    // the cell: a wire fed from the left has Left in InDir, and the last wire has nothing to pass
    // on to.
    EXPECT_EQ(Node(0, 2).OutMask, Direction4::Right);
    EXPECT_EQ(Node(0, 2).InDir, Direction4::None);
    EXPECT_EQ(Node(0, 2).Depth, 0);
    EXPECT_EQ(Node(2, 2).InDir, Direction4::Left);
    EXPECT_EQ(Node(2, 2).OutMask, Direction4::Right);
    EXPECT_EQ(Node(3, 2).InDir, Direction4::Left);
    EXPECT_EQ(Node(3, 2).OutMask, Direction4::None);
    EXPECT_EQ(Node(3, 2).Depth, 3);
    EXPECT_EQ(Node(3, 2).Generation, 1);

    log.Clear();
    At(9.1f);
    EXPECT_TRUE(Lines().empty()) << "the cycle lasts 4 segments";
    // GenNet is now 10 where the first plan logged 1: EnergyNetworkSystem runs after the router,
    // so its number is first seen by a later plan. Here it equals the generator's cell index, 2 x
    // 5 + 0.
    At(9.2f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "[WaveRouter] Rebuild start. PrevGen=1 -> NextGen=2. Generators=1, GenNet=10, "
                           "ProdPerSec=2.000, Seg=(1.800)",
                           "[WaveRouter] Plans done. NodesPlanned=4, MaxDepth=3, Cycle=7.200, Start=9.200"}));
}

// Production is the sum of the rates times the sum of the multipliers, where values of 0 or less
// are left out and an empty multiplier sum counts as 1. A production of 6 gives Seg 2.0 - 0.6 =
// 1.4, 3 gives 1.7 and 2 gives 1.8.
TEST_F(Router, MultipliersOfANetworkAddUpAndNegativeValuesCountAsNothing) {
    // A generator on row 0 sits on cell (0, 0), whose network id is 0: the router then
    // measures the production by its own walk instead of by network id.
    const struct {
        int GeneratorRow;
        std::vector<Item> Extras;
        float Seg;
    } cases[] = {
        {2, {Solar(1), Mult(1.5f), Mult(0.5f)}, 1.4f},  // (2 + 1) x (1.5 + 0.5) = 6
        {2, {Solar(1), Mult(0), Mult(-1)}, 1.7f},       // multipliers of 0 or less: x 1
        {2, {Solar(-3)}, 1.8f},                         // a negative rate adds nothing
        {2, {Solar(1), Mult(2), Mult(-3)}, 1.4f},       // (2 + 1) x (2 + 0) = 6
        {0, {Solar(1), Mult(1.5f), Mult(0.5f)}, 1.4f},
        {0, {Solar(1), Mult(2), Mult(-3)}, 1.4f},
        {0, {Solar(-3)}, 1.8f},
    };
    // The cases on row 0 repeat those on row 2, so both ways of measuring are held to the same
    // results.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "generator row " << c.GeneratorRow << ", expected Seg " << c.Seg);
        // Each case needs its own world, because the router keeps its cycle and runtime entity
        // across frames.
        EnergyBoard fresh;
        fresh.session.Phase = GamePhase::Build;
        fresh.Board(5);
        fresh.Put(0, c.GeneratorRow, Generator(2));
        int x = 1;
        // The extras fill the cells right of the generator without gaps, so they join its network
        // by touching, without wires.
        for (const Item& item : c.Extras) fresh.Put(x++, c.GeneratorRow, item);
        fresh.Start<NetworkBuildSystem, EnergyWaveRouterSystem, EnergyNetworkSystem>();
        fresh.MarkPlaced();
        fresh.Frame();  // numbered by the energy network
        // The frame before ran at time 0, inside the first cycle, so it assigned network ids
        // without planning. This one ends the cycle and measures with those ids in place.
        Engine::Time::State().Time = 2.0f;
        fresh.Frame();
        auto* router = dynamic_cast<EnergyWaveRouterSystem*>(fresh.group->GetAllSystems()[1].get());
        EXPECT_NEAR(fresh.Get<EnergyWaveRuntime>(router->RuntimeEntity()).Seg, c.Seg, 1e-5f);
        // The next board must start at time 0 again. With the clock left at 2 s its first cycle
        // would begin there, and the second frame would not reach the cycle's end.
        Engine::Time::Reset();
    }
}

// The four items form a 2 x 2 square, so (2, 2) is reached in two steps both by way of (2, 1) and
// by way of (1, 2). Equally short ways are merged into one InDir mask, and no node sends back
// towards the generator.
TEST_F(Router, PlansEveryNodeByItsShortestWalkFromTheGenerator) {
    board.Board(4);
    board.Put(1, 1, Generator(2));
    board.Put(2, 1, Wire());
    board.Put(1, 2, Wire());
    board.Put(2, 2, Wire());
    Start();
    board.MarkPlaced();
    At(2.0f);
    EXPECT_EQ(Node(1, 1).OutMask, Direction4::Up | Direction4::Right);
    EXPECT_EQ(Node(2, 2).Depth, 2);
    EXPECT_EQ(Node(2, 2).InDir, Direction4::Down | Direction4::Left);
    EXPECT_EQ(Node(2, 2).OutMask, Direction4::None);
    EXPECT_EQ(Node(2, 1).InDir, Direction4::Left);
    EXPECT_EQ(Node(2, 1).OutMask, Direction4::Up);
}

TEST_F(Router, AGeneratorWithNetworkIdZeroIsMeasuredByWalkingAndPlannedWithoutAFilter) {
    board.Board(4);
    board.Put(0, 0, Generator(2));
    board.Put(1, 0, Solar(3));
    const int stale = board.Put(2, 0, Wire());
    Start();
    board.MarkPlaced();
    At(0.5f);  // the energy network numbers the network 0
    // This id differs from the generator's 0. The wire is still planned at depth 2, which shows
    // that an id of 0 switches the network filter off. The production is 2 + 3 = 5, hence a
    // segment of 1.5.
    board.Get<EnergyNodeComponent>(stale).NetworkId = 7;
    At(2.0f);
    EXPECT_NEAR(Runtime().Seg, 1.5f, 1e-6f);
    EXPECT_EQ(board.Get<EnergyNodeComponent>(stale).Depth, 2);
    EXPECT_EQ(board.Get<EnergyNodeComponent>(stale).InDir, Direction4::Left);
    EXPECT_EQ(Lines().front(),
              "[WaveRouter] Rebuild start. PrevGen=0 -> NextGen=1. Generators=1, GenNet=0, ProdPerSec=5.000, "
              "Seg=(1.500)");
}

// In the frame of a placement the network build's cluster numbers stand beside
// the energy network's: a node next to the generator's network with another id
// is left out of the plan, and so is what lies behind it.
TEST_F(Router, ANeighbourOfAnotherNetworkIsNotPlanned) {
    board.Board(5);
    board.Put(0, 2, Generator(2));
    board.Put(1, 2, Wire());
    const int other = board.Put(2, 2, Wire());
    const int behind = board.Put(3, 2, Wire());
    Start();
    board.MarkPlaced();
    At(0.5f);  // the energy network numbers the network 10
    ASSERT_EQ(Node(0, 2).NetworkId, 10);
    // Written after the numbering frame, so that the router meets the differing id when it plans
    // at 2 s. The wire behind keeps id 10 but can be reached only through this one.
    board.Get<EnergyNodeComponent>(other).NetworkId = 2;
    log.Clear();
    At(2.0f);
    EXPECT_EQ(Node(1, 2).Depth, 1);
    EXPECT_EQ(Node(1, 2).OutMask, Direction4::None);
    EXPECT_EQ(board.Get<EnergyNodeComponent>(other).Generation, 0);
    EXPECT_EQ(board.Get<EnergyNodeComponent>(other).InDir, Direction4::None);
    EXPECT_EQ(board.Get<EnergyNodeComponent>(behind).Generation, 0);
    ASSERT_EQ(Lines().size(), 2u);
    // The generator and the first wire are planned, so the cycle is 2 x 1.8 = 3.6 s.
    EXPECT_EQ(Lines()[1], "[WaveRouter] Plans done. NodesPlanned=2, MaxDepth=1, Cycle=3.600, Start=2.000");
}

// Selling does not start a new plan. With a depth of 1 the cycle is 2 x 1.8 = 3.6 s, so the plan
// from 2.0 s stays in force until 5.6 s, and the generator keeps pointing at the empty cell until
// then.
TEST_F(Router, ASoldNeighbourKeepsItsPlanUntilTheCycleEnds) {
    board.Board(5);
    board.Put(0, 2, Generator(2));
    board.Put(1, 2, Wire());
    Start();
    board.MarkPlaced();
    At(2.0f);
    ASSERT_EQ(Node(0, 2).OutMask, Direction4::Right);
    const auto cycleEnd = static_cast<float>(Runtime().CycleStartTime + Runtime().CycleDuration);

    board.Sell(1, 2);
    At(2.5f);
    EXPECT_EQ(Node(0, 2).OutMask, Direction4::Right) << "the running cycle keeps its plan";
    log.Clear();
    At(cycleEnd);
    // The new plan holds the generator alone: depth 0, one segment of 1.8 s.
    EXPECT_EQ(Node(0, 2).OutMask, Direction4::None);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1], "[WaveRouter] Plans done. NodesPlanned=1, MaxDepth=0, Cycle=1.800, Start=5.600");
}

TEST_F(Router, NodesTheLatestCycleDidNotReachAreCleared) {
    board.Board(5);
    board.Put(0, 2, Generator(2));
    const int island = board.Put(4, 4, Wire());
    // The island is given directions by hand, as if an earlier cycle had reached it. It touches
    // nothing, so the walk from the generator cannot get there and the clearing has to find it
    // separately.
    board.Get<EnergyNodeComponent>(island).InDir = Direction4::Left;
    board.Get<EnergyNodeComponent>(island).OutMask = Direction4::Up;
    board.Get<EnergyNodeComponent>(island).Depth = 5;
    Start();
    board.MarkPlaced();
    At(2.0f);
    EXPECT_EQ(board.Get<EnergyNodeComponent>(island).InDir, Direction4::None);
    EXPECT_EQ(board.Get<EnergyNodeComponent>(island).OutMask, Direction4::None);
    EXPECT_EQ(board.Get<EnergyNodeComponent>(island).Depth, 5) << "depth and generation keep their last values";
}

TEST_F(Router, TheMenuHoldsEveryCycle) {
    board.Board(5);
    board.Put(0, 2, Generator(2));
    board.Put(1, 2, Wire());
    board.session.Phase = GamePhase::Menu;
    Start();
    board.MarkPlaced();
    // Thirty times the length of the first cycle, so a plan would certainly be due if the phase
    // did not hold it back.
    At(60.0f);
    EXPECT_EQ(Runtime().Generation, 0);
    EXPECT_EQ(Node(0, 2).OutMask, Direction4::None);
    EXPECT_TRUE(Lines().empty());
}

// A cycle that cannot plan still ends, raises Generation and starts the next one. That is why the
// second check falls at 4 s.
TEST_F(Router, CyclesWithoutAGridOrAGeneratorIdleAndKeepTheSegmentTime) {
    Start();  // no board at all
    // A value that the router would not compute here, since no production gives 2.0. If it
    // survives, the idle path did not touch the segment time.
    Runtime().Seg = 1.2f;
    At(2.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[WaveRouter] Skip rebuild (no Grid). Gen=1"}));
    EXPECT_EQ(Runtime().Generation, 1);
    EXPECT_FLOAT_EQ(Runtime().CycleDuration, 2.0f);
    EXPECT_FLOAT_EQ(Runtime().Seg, 1.2f);

    board.Board(3);
    board.Put(1, 1, Wire());
    log.Clear();
    At(4.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[WaveRouter] No generators. Idle. Gen=2"}));
    EXPECT_FLOAT_EQ(static_cast<float>(Runtime().CycleStartTime), 4.0f);
    EXPECT_FLOAT_EQ(Runtime().Seg, 1.2f);
}

TEST_F(Router, AGeneratorOffItsCellPlansNothing) {
    board.Board(5);
    const int gen = board.Put(0, 2, Generator(2));
    board.Put(1, 2, Wire());
    Start();
    board.MarkPlaced();
    At(1.0f);
    // The board has 25 cells, so index 99 lies outside it. The generator still exists as an entity
    // but supplies no production and no starting point for the walk, so Seg is the full 2.0 s.
    board.Get<PlaceableObjectComponent>(gen).GridIndex = 99;
    At(2.0f);
    EXPECT_EQ(Node(0, 2).OutMask, Direction4::None);
    EXPECT_NEAR(Runtime().Seg, 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Runtime().CycleDuration, 2.0f) << "nothing planned: one segment";
}

// The letters come in the fixed order U, R, D, L whatever order the flags are combined in, and an
// empty mask gives a dash.
TEST(RouterMasks, MaskToString) {
    EXPECT_EQ(EnergyWaveRouterSystem::MaskToString(Direction4::None), "-");
    EXPECT_EQ(EnergyWaveRouterSystem::MaskToString(Direction4::Left | Direction4::Up), "UL");
    EXPECT_EQ(EnergyWaveRouterSystem::MaskToString(Direction4::Up | Direction4::Right | Direction4::Down |
                                                   Direction4::Left),
              "URDL");
}

}  // namespace
