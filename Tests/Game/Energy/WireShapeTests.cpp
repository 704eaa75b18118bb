/*
 * Checks how wires pick their model and turn from the occupied cells around them, and how two
 * wires merge into one of a higher level. The shape tests place a wire and its neighbours, run
 * AutoWireShapeSystem for a frame after a marked change, and read the active model and the yaw
 * back from WireBehaviour. Neighbours form a mask of up 1, right 2, down 4 and left 8. The merge
 * tests call WireMergeUtility directly, without running any system, and check the grid, the
 * entities and the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Code/Configs/PuzzleConfig.h"
#include "Code/ECS/Systems/Energy/AutoWireShapeSystem.h"
#include "Code/Statics/WireMergeUtility.h"
#include "Code/Views/WireBehaviour.h"
#include "Engine/Core/Log.h"
#include "EnergyBoard.h"

namespace {

using namespace EnergyTests;

// The yaw in [0, 360), with -0 and 360 as 0.
float Yaw(const Engine::Transform& t) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 in the next step.
    float y = std::fmod(t.EulerAngles().y, 360.0f);
    if (y < 0.0f) y += 360.0f;
    // A rounding error just below zero, such as -0.001, has become 359.999 by now. Without this
    // step it would miss an expected 0 by almost a full turn.
    if (y > 359.99f) y = 0.0f;
    return y;
}

// The one active model's name, "" when none or several are active.
std::string ActiveModel(const WireBehaviour& wire) {
    std::string name;
    int active = 0;
    // An emptied model reference is skipped, so a wire that lacks a model can be checked too.
    for (const auto* model : {&wire.StraightGO, &wire.CornerGO, &wire.TJunctionGO, &wire.CrossGO})
        if (model->Get() && model->Get()->ActiveSelf()) {
            name = model->Get()->Name();
            ++active;
        }
    return active == 1 ? name : "";
}

// Mask is the sum of the occupied sides, and the rest is what the wire must show for it.
struct MaskCase {
    int Mask;
    const char* Model;
    float Yaw;
};

class WireShapeByMask : public ::testing::TestWithParam<MaskCase> {};

// The wire stands in the middle of the board, so all four sides exist and the edges play no part.
TEST_P(WireShapeByMask, ShowsTheModelAndTurnOfItsOccupiedNeighbours) {
    const MaskCase& c = GetParam();
    EnergyBoard board;
    board.Board(5);
    WireBehaviour* wire = board.PutWire(2, 2);
    // No expected yaw is 45, so a turn that was never written cannot pass, not even where 0 is
    // expected.
    wire->GetTransform().SetEulerAngles({0, 45, 0});  // whatever it showed before
    // Any item counts as a neighbour.
    if (c.Mask & 1) board.Put(2, 3, Turret(1));
    // Each bit fills one side: mask 6 puts a panel on the right and a generator below, which must
    // show the corner turned by 90.
    if (c.Mask & 2) board.Put(3, 2, Solar());
    if (c.Mask & 4) board.Put(2, 1, Generator());
    if (c.Mask & 8) board.Put(1, 2, Wire());
    board.Start<AutoWireShapeSystem>();
    board.MarkPlaced();
    board.Frame();
    EXPECT_EQ(ActiveModel(*wire), c.Model);
    EXPECT_NEAR(Yaw(wire->GetTransform()), c.Yaw, 1e-3f);
}

// Yaw grows clockwise in steps of 90. The corner joins up and right at 0, so right and down (6)
// needs 90, down and left (12) 180, and up and left (9) 270. The T has its closed side down at 0
// and turns the same way. A wire with one neighbour uses the straight model turned towards it, so
// 4 gives 180 although 5 gives 0.
INSTANTIATE_TEST_SUITE_P(SixteenMasks, WireShapeByMask,
                         ::testing::Values(MaskCase{0, "Straight", 0}, MaskCase{1, "Straight", 0},
                                           MaskCase{2, "Straight", 90}, MaskCase{3, "Corner", 0},
                                           MaskCase{4, "Straight", 180}, MaskCase{5, "Straight", 0},
                                           MaskCase{6, "Corner", 90}, MaskCase{7, "TJunction", 90},
                                           MaskCase{8, "Straight", 270}, MaskCase{9, "Corner", 270},
                                           MaskCase{10, "Straight", 90}, MaskCase{11, "TJunction", 0},
                                           MaskCase{12, "Corner", 180}, MaskCase{13, "TJunction", 270},
                                           MaskCase{14, "TJunction", 180}, MaskCase{15, "Cross", 0}),
                         [](const auto& testInfo) { return "Mask" + std::to_string(testInfo.param.Mask); });

// On and beside the board's edges; the cells across an edge (the end of the row below, the
// start of the row above, which sit next to the wire by index) hold items too.
struct EdgeCase {
    // Shown in the trace when a case fails.
    const char* Name;
    std::pair<int, int> Wire;
    // The real neighbours, followed in most cases by an item that must not count.
    std::vector<std::pair<int, int>> Items;
    const char* Model;
    float Yaw;
};

// On a board 5 wide, the wire at (0, 2) has index 10 and the item at (4, 1) has index 9. Looking
// left by index alone would find that item and turn the wire to 270; the right answer is mask 0,
// straight at 0. The first and last rows get an item on the opposite row for the same reason.
TEST(WireShapes, MasksStopAtTheBoardsEdges) {
    const EdgeCase cases[] = {
        {"first column, the row below's end", {0, 2}, {{4, 1}}, "Straight", 0},
        {"first column, up, down and right", {0, 2}, {{0, 3}, {0, 1}, {1, 2}, {4, 1}}, "TJunction", 90},
        {"last column, the row above's start", {4, 2}, {{0, 3}}, "Straight", 0},
        {"last column, up, down and left", {4, 2}, {{4, 3}, {4, 1}, {3, 2}, {0, 3}}, "TJunction", 270},
        {"first row", {2, 0}, {{1, 0}, {3, 0}, {2, 1}, {2, 4}}, "TJunction", 0},
        {"last row", {2, 4}, {{1, 4}, {3, 4}, {2, 3}, {2, 0}}, "TJunction", 180},
        {"first cell", {0, 0}, {{1, 0}, {0, 1}, {4, 4}}, "Corner", 0},
        {"last cell", {4, 4}, {{3, 4}, {4, 3}, {0, 0}}, "Corner", 180},
        {"beside the first row and column", {1, 1}, {{1, 0}, {0, 1}}, "Corner", 180},
        {"beside the last row and column", {3, 3}, {{3, 4}, {4, 3}}, "Corner", 0},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EnergyBoard board;
        board.Board(5);
        WireBehaviour* wire = board.PutWire(c.Wire.first, c.Wire.second);
        for (auto [x, y] : c.Items) board.Put(x, y, Turret(1));
        board.Start<AutoWireShapeSystem>();
        board.MarkPlaced();
        board.Frame();
        EXPECT_EQ(ActiveModel(*wire), c.Model);
        EXPECT_NEAR(Yaw(wire->GetTransform()), c.Yaw, 1e-3f);
    }
}

// Above is 1 and right is 2, which makes mask 3: the unturned corner, although the wire has no row
// below it.
TEST(WireShapes, ACornerAtTheBottomEdgeWithATurretAboveAndTheGeneratorRight) {
    EnergyBoard board;
    board.Board(5);
    WireBehaviour* wire = board.PutWire(1, 0);
    board.Put(1, 1, Turret(1));
    board.Put(2, 0, Generator());
    board.Start<AutoWireShapeSystem>();
    board.MarkPlaced();
    board.Frame();
    EXPECT_EQ(ActiveModel(*wire), "Corner");
    EXPECT_NEAR(Yaw(wire->GetTransform()), 0.0f, 1e-3f);
}

TEST(WireShapes, ReshapeOnlyInFramesOfAChangeAndFollowASaleAtOnce) {
    EnergyBoard board;
    board.Board(5);
    WireBehaviour* wire = board.PutWire(2, 2);
    board.Put(1, 2, Wire());
    board.Put(3, 2, Wire());
    board.Put(2, 3, Turret(1));
    board.Start<AutoWireShapeSystem>();
    board.MarkPlaced();
    board.Frame();
    ASSERT_EQ(ActiveModel(*wire), "TJunction");

    // No other system runs on this board, so the test itself ends the change. If the flag stayed
    // set, the next frame could reshape the wire.
    board.Grid().DirtyTopology = false;
    // A yaw of 30 is no multiple of 90, so it serves as a mark: it remains as long as the wire is
    // not reshaped.
    wire->GetTransform().SetEulerAngles({0, 30, 0});
    board.Frame();
    EXPECT_NEAR(Yaw(wire->GetTransform()), 30.0f, 1e-3f) << "no change, no reshaping";

    board.Sell(2, 3);  // mask 11 becomes 10
    board.Frame();
    EXPECT_EQ(ActiveModel(*wire), "Straight");
    EXPECT_NEAR(Yaw(wire->GetTransform()), 90.0f, 1e-3f);
}

// Showing a straight wire turns its RotateRoot by the model's offset, and the system's own turn on
// the wire's transform has the last word. Without a separate root both act on the same transform,
// so the offset of 90 is replaced by 0. With a child as the root, both turns are kept.
TEST(WireShapes, TheSystemsTurnReplacesTheModelsTurnUnlessARotateRootIsSet) {
    EnergyBoard board;
    board.Board(5);
    WireBehaviour* plain = board.PutWire(1, 1);
    plain->StraightOffsetY = 90.0f;
    board.Put(1, 2, Wire());
    board.Put(1, 0, Wire());  // mask 5 for (1, 1)

    WireBehaviour* rooted = board.PutWire(3, 3);
    rooted->StraightOffsetY = 90.0f;
    rooted->RotateRoot = &EnergyBoard::Model(rooted->Owner(), "Models")->GetTransform();
    board.Put(3, 4, Wire());
    board.Put(3, 2, Wire());  // mask 5 for (3, 3)

    board.Start<AutoWireShapeSystem>();
    board.MarkPlaced();
    board.Frame();
    EXPECT_NEAR(Yaw(plain->GetTransform()), 0.0f, 1e-3f);
    EXPECT_EQ(plain->RotateRoot.Get(), &plain->GetTransform()) << "the own transform is stored on first use";
    EXPECT_NEAR(Yaw(rooted->GetTransform()), 0.0f, 1e-3f);
    EXPECT_NEAR(Yaw(*rooted->RotateRoot), 90.0f, 1e-3f) << "the child keeps its own turn";
}

TEST(WireShapes, WiresWithoutAWireBehaviourOrOffTheBoardAreLeftAlone) {
    EnergyBoard board;
    board.Board(3);
    const int foreign = board.Put(0, 0, Wire());  // no behaviour at all
    WireBehaviour* off = board.PutWire(2, 2);
    // The board has 9 cells, so index 42 lies outside it. The entity is looked up by its cell
    // before its index is changed.
    board.Get<PlaceableObjectComponent>(board.At(2, 2)).GridIndex = 42;
    off->GetTransform().SetEulerAngles({0, 30, 0});
    board.Start<AutoWireShapeSystem>();
    board.MarkPlaced();
    board.Frame();
    EXPECT_TRUE(board.world->IsAlive(foreign));
    EXPECT_NEAR(Yaw(off->GetTransform()), 30.0f, 1e-3f);
    // Two active models at once cannot be the result of showing a shape, so they show that none
    // was chosen.
    EXPECT_TRUE(off->StraightGO->ActiveSelf() && off->CornerGO->ActiveSelf()) << "untouched models";
}

// Calls SetShape directly, without the system. The south-east corner stands at 90, the same turn
// that mask 6 gets, while x and z must keep the 10 and 20 set before.
TEST(WireShapes, ShowingKeepsPitchAndRollAndSkipsMissingModels) {
    EnergyBoard board;
    board.Board(1);
    WireBehaviour* wire = board.PutWire(0, 0);
    wire->CornerGO.Reset();
    wire->GetTransform().SetEulerAngles({10, 0, 20});
    wire->SetShape(WireShape::CornerSE, 0.0f);
    EXPECT_EQ(ActiveModel(*wire), "") << "a missing model leaves all inactive";
    const Engine::Vec3 euler = wire->GetTransform().EulerAngles();
    EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 20.0f, 1e-3f);
}

// An angle goes to the nearest quarter turn after wrapping into one full turn: -100 is 260, which
// is nearest to 270. Halfway angles take the lower result, so 135 gives 90, and 315 lies between
// 270 and 0 and gives 0. Both implementations must agree.
TEST(WireShapes, SnapToRightAngle) {
    const std::pair<float, float> cases[] = {{90.0f, 90.0f},  {359.0f, 0.0f}, {180.0f, 180.0f}, {45.0f, 0.0f},
                                             {135.0f, 90.0f}, {225.0f, 180.0f}, {315.0f, 0.0f},  {-45.0f, 0.0f},
                                             {-100.0f, 270.0f}, {720.0f, 0.0f}};
    for (auto [in, out] : cases) {
        EXPECT_FLOAT_EQ(AutoWireShapeSystem::SnapToRightAngle(in), out) << in;
        EXPECT_FLOAT_EQ(WireBehaviour::SnapToRightAngle(in), out) << in;
    }
}

// Two wires of the same level side by side: dst is the one that stays, src the one that is used
// up.
class WireMerge : public ::testing::Test {
protected:
    EnergyBoard board;
    Engine::LogCapture log;
    int dst = -1, src = -1;
    void SetUp() override {
        board.Board(3);
        dst = board.Put(0, 0, Wire());
        src = board.Put(1, 0, Wire());
    }
};

// Two wires of level 1 become one of level 2, whose rate is the second table entry, 2. The source
// must vanish both from its grid cell and from the world.
TEST_F(WireMerge, RaisesTheLevelSetsTheLevelsEnergyAndRemovesTheSource) {
    // The producer is added by hand so that there is a rate to be updated.
    board.world->GetPool<EnergyProducerComponent>().Add(dst).RatePerSec = 1.0f;
    PuzzleConfig config;  // 1, 2, 4, 8 by level
    ASSERT_TRUE(WireMergeUtility::TryMerge(*board.world, dst, src, &config));
    EXPECT_EQ(board.Get<PlaceableObjectComponent>(dst).Level, 2);
    EXPECT_FLOAT_EQ(board.Get<EnergyProducerComponent>(dst).RatePerSec, 2.0f);
    EXPECT_EQ(board.At(1, 0), -1);
    EXPECT_FALSE(board.world->IsAlive(src));
    EXPECT_TRUE(log.Entries().empty());
}

// The table has four entries, so level 4 is the top. The merge still succeeds there, but the level
// does not rise to 5.
TEST_F(WireMerge, TheLevelStopsAtTheLastConfiguredOne) {
    board.Get<PlaceableObjectComponent>(dst).Level = 4;
    board.Get<PlaceableObjectComponent>(src).Level = 4;
    PuzzleConfig config;
    ASSERT_TRUE(WireMergeUtility::TryMerge(*board.world, dst, src, &config));
    EXPECT_EQ(board.Get<PlaceableObjectComponent>(dst).Level, 4);
}

// A mismatch of level or type is refused silently, while a null or empty table also logs a
// warning. A refusal leaves the source alive and the target's level unchanged.
TEST_F(WireMerge, RefusesOtherItemsOtherLevelsAndAMissingTable) {
    PuzzleConfig config;
    board.Get<PlaceableObjectComponent>(src).Level = 2;
    EXPECT_FALSE(WireMergeUtility::TryMerge(*board.world, dst, src, &config));
    // The levels match again, so the refusals that follow come from the item type and the table,
    // not from the levels.
    board.Get<PlaceableObjectComponent>(src).Level = 1;
    const int turret = board.Put(2, 0, Turret(1));
    EXPECT_FALSE(WireMergeUtility::TryMerge(*board.world, dst, turret, &config));
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_FALSE(WireMergeUtility::TryMerge(*board.world, dst, src, nullptr));
    PuzzleConfig empty({.WireLevelEps = {}});
    EXPECT_FALSE(WireMergeUtility::TryMerge(*board.world, dst, src, &empty));
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning),
              (std::vector<std::string>(2, "[WireMergeUtility] WireLevelEps is null or empty. Merge aborted.")));
    EXPECT_TRUE(board.world->IsAlive(src));
    EXPECT_EQ(board.Get<PlaceableObjectComponent>(dst).Level, 1);
}

}  // namespace
