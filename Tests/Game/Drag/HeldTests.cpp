/*
 * Checks where a held item heads, how quickly it closes in and which cell is highlighted
 * meanwhile. A table covers the targets: adjust the item or camera, pick up, move to a spot, then
 * compare with a cell centre or with a ground point plus an offset. Two single tests follow the
 * movement over several frames and aim into the gap between two cells. Targets are read straight
 * after MoveTo, whose frame has already applied the new pointer position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "DragFixture.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/RaycastHit.h"

namespace DragTests {
namespace {

// ---- Where the held item heads for ----

struct TargetCase {
    const char* Name;
    std::function<void(DragBoard&, PlaceableDraggable&)> Prepare;  // before the pick-up
    // Worked out after Prepare and the pick-up, because a row may move the camera and so change
    // where a cell appears on screen.
    std::function<Vec2(DragBoard&)> Spot;
    // The pointer's ground point there; nothing when the item snaps to the cell centre.
    std::function<Vec3(DragBoard&, const Vec2& spot)> Ground;
    // Ignored in a row without Ground, as a snapped item takes no offset.
    Vec3 Offset;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.Name; }

class HeldTarget : public DragBoard, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(HeldTarget, SnapsOntoAFreeCellAndElseFollowsTheGroundPointPlusTheOffset) {
    const TargetCase& c = GetParam();
    PlaceableDraggable* item = MakeItem(1, 1, 5);
    if (c.Prepare) c.Prepare(*this, *item);
    Press(OnItem(item));
    ASSERT_TRUE(item->IsDragging());

    const Vec2 spot = c.Spot(*this);
    MoveTo(spot);

    // Cell (0, 0) is fixed here because FreeCell is the one row without Ground; another snapping
    // row would have to aim at the same cell.
    if (!c.Ground) {
        EXPECT_EQ(item->TargetPosition(), CellCenter(0, 0)) << "exactly on the centre, no offset";
        return;
    }
    const Vec3 ground = c.Ground(*this, spot);
    // The height is the board plane, which follows the last cell found under the pointer.
    ExpectVecNear(item->TargetPosition(), Vec3(ground.x, BoardHeight, ground.z) + c.Offset);
    // Setup passed 0, so 0.5 must come from a cell. Off the board none lies under the spot, and
    // the height found earlier in the drag stays in force.
    EXPECT_FLOAT_EQ(item->GridPlaneY(), BoardHeight);
}

// Over a collider the ray stops at the top face, 0.6, not at the plane of the centres. The slanted
// view makes x and z differ between the two heights.
Vec3 OnCellTop(DragBoard& f, const Vec2& spot) { return f.PointerOnPlane(spot, CellTop); }
Vec3 OnBoardPlane(DragBoard& f, const Vec2& spot) { return f.PointerOnPlane(spot, BoardHeight); }
// The outermost colliders end at x = 1.45, so x = 3 is clear of the board.
Vec2 OffBoard(DragBoard& f) { return f.ScreenOf({3.0f, BoardHeight, 0.0f}); }
Vec2 OnBlocked(DragBoard& f) { return f.OnCell(2, 2); }

const TargetCase targetCases[] = {
    {"FreeCell", nullptr, [](DragBoard& f) { return f.OnCell(0, 0); }, nullptr, {}},
    {"BlockedCell", nullptr, OnBlocked, OnCellTop, ForwardOffset},
    {"ItsOwnOccupiedCell", nullptr, [](DragBoard& f) { return f.OnCell(1, 1); }, OnCellTop, ForwardOffset},
    // No collider under the pointer: the ray meets the board plane.
    {"OffTheBoard", nullptr, OffBoard, OnBoardPlane, ForwardOffset},
    {"WorldOffsetByDefault", [](DragBoard&, PlaceableDraggable& i) { SetField(i, "_dragOffsetMode", 1); }, OnBlocked,
     OnCellTop, Vec3(0.0f, 0.0f, 0.25f)},
    {"WorldOffsetIgnoresItsHeight",
     [](DragBoard&, PlaceableDraggable& i) {
         SetField(i, "_dragOffsetMode", 1);
         SetField(i, "_dragOffsetWorld", Vec3(0.5f, 3.0f, -0.25f));
     },
     OffBoard, OnBoardPlane, Vec3(0.5f, 0.0f, -0.25f)},
    {"CameraLookingStraightDownGivesNoOffset",
     [](DragBoard& f, PlaceableDraggable&) {
         // Looking along (0, -1, 0) leaves no horizontal part of the forward direction, so there
         // is nothing for the offset length to scale.
         f.camera->GetTransform().SetPosition({0.0f, 8.0f, 0.0f});
         f.camera->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
     },
     OnBlocked, OnCellTop, Vec3(0.0f)},
    {"LongerForwardOffset", [](DragBoard&, PlaceableDraggable& i) { SetField(i, "_cameraForwardOffset", 1.5f); },
     OffBoard, OnBoardPlane, Vec3(0.0f, 0.0f, 1.5f)},
};

INSTANTIATE_TEST_SUITE_P(Drag, HeldTarget, ::testing::ValuesIn(targetCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- Following and highlighting ----

using Held = DragBoard;

TEST_F(Held, ClosesOnItsTargetByTheFrameRateFractionOnGameTime) {
    PlaceableDraggable* item = MakeItem(1, 1, 5);
    Press(OnItem(item));
    // Read after the press, whose frame has already run, so the next step is measured from the
    // true starting point.
    const Vec3 picked = Position(item);
    EXPECT_EQ(HighlightedCount(), 0) << "its own cell is occupied and keeps its colour";

    MoveTo(OnCell(1, 0));
    const Vec3 centre = CellCenter(1, 0);
    ASSERT_EQ(item->TargetPosition(), centre);
    // The exponent is -0.3, so one frame covers about 26% of the remaining way. At half speed
    // below it is -0.15, or about 14%; the exponential form keeps the pace independent of the
    // frame rate.
    const float k1 = 1.0f - std::exp(-(1.0f / 60.0f) * 18.0f);
    const Vec3 first = Position(item);
    ExpectVecNear(first, picked + (centre - picked) * k1, 1e-5f);
    EXPECT_TRUE(Highlighted(1, 0));

    // Half speed: the fraction follows the scaled frame time.
    Engine::Time::State().TimeScale = 0.5f;
    host.Step();
    const float k2 = 1.0f - std::exp(-(0.5f / 60.0f) * 18.0f);
    ExpectVecNear(Position(item), first + (centre - first) * k2, 1e-5f);

    MoveTo(OnCell(2, 2));
    EXPECT_FALSE(Highlighted(1, 0)) << "leaving a cell clears its highlight at once";
    EXPECT_EQ(Cell(2, 2).CurrentColor(), grid.CellBlockedColor()) << "a blocked cell is never painted";
    EXPECT_EQ(HighlightedCount(), 0);

    // At half speed 120 frames are 1 second of game time, which leaves about exp(-18) of the
    // distance, far below the tolerance.
    host.Step(120);
    EXPECT_TRUE(item->IsDragging());
    ExpectVecNear(Position(item), item->TargetPosition(), 1e-4f);
}

TEST_F(Held, APointerBetweenCellCollidersStillFindsTheNearestCell) {
    PlaceableDraggable* item = MakeItem(1, 1, 5);
    Press(OnItem(item));

    // Into the gap between cells (1, 1) and (2, 1), nearer the second once the offset is added.
    const Vec2 gap = ScreenOf({0.52f, BoardHeight, 0.0f});
    Engine::RaycastHit hit;
    // Guards the premise: if the ray hit a cell directly, the rest would pass without testing the
    // search for a near one. The mask keeps the held item out of the result.
    ASSERT_FALSE(Engine::Physics::Raycast(camera->ScreenPointToRay(gap), 500.0f, hit, 1 << GridCellLayer))
        << "the ray itself passes between the cells";
    MoveTo(gap);

    EXPECT_TRUE(Highlighted(2, 1));
    EXPECT_EQ(HighlightedCount(), 1);
    EXPECT_EQ(item->TargetPosition(), CellCenter(2, 1));
}

}  // namespace
}  // namespace DragTests
