/*
 * Presses the pointer once per case on a board with two items and checks whether the item under it
 * is taken. Each table row supplies a Prepare function that changes the session, the item or the
 * scene and returns the press position. The single test body then compares dragging state,
 * colliders, position and the session's drag lock with the row's PickedUp flag.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "DragFixture.h"

namespace DragTests {
namespace {

struct PickUpCase {
    const char* Name;
    // Runs after both items stand on the board; returns where to press.
    std::function<Vec2(DragBoard&, PlaceableDraggable& held)> Prepare;
    bool PickedUp;
};
void PrintTo(const PickUpCase& c, std::ostream* os) { *os << c.Name; }

class PickUp : public DragBoard, public ::testing::WithParamInterface<PickUpCase> {};

TEST_P(PickUp, OnlyTheItemUnderThePointerIsTakenAndOnlyWhenAllowed) {
    const PickUpCase& c = GetParam();
    // The neighbour runs its test first and sees the ray hit the other item.
    PlaceableDraggable* neighbour = MakeItem(0, 1, 11);
    PlaceableDraggable* item = MakeItem(1, 1, 12);
    host.Step();
    const Vec2 at = c.Prepare(*this, *item);
    // Read after Prepare, because one row sets the lock itself: a refused press has to leave the
    // lock as it found it, taken or free.
    const bool lockPrepared = session.IsAnyDragActive;
    // Read before the press, since an accepted pick-up moves the item to its target at once.
    const Vec3 start = Position(item);

    Press(at);

    EXPECT_EQ(item->IsDragging(), c.PickedUp);
    EXPECT_FALSE(neighbour->IsDragging());
    EXPECT_TRUE(CollidersOn(neighbour));
    EXPECT_EQ(CollidersOn(item), !c.PickedUp) << "a held item lets the pointer's rays through";
    if (c.PickedUp) {
        EXPECT_TRUE(session.IsAnyDragActive);
        EXPECT_EQ(item->StartPosition(), start);
        EXPECT_EQ(Position(item), item->TargetPosition()) << "put at its target at once";
    } else {
        EXPECT_EQ(session.IsAnyDragActive, lockPrepared);
        EXPECT_EQ(Position(item), start);
    }
}

const PickUpCase pickUpCases[] = {
    {"InBuild", [](DragBoard& f, PlaceableDraggable& i) { return f.OnItem(&i); }, true},
    {"InCombatWhileLocked",
     [](DragBoard& f, PlaceableDraggable& i) {
         f.session.Phase = GamePhase::Combat;
         return f.OnItem(&i);
     },
     false},
    {"InCombatWhenNotLocked",
     [](DragBoard& f, PlaceableDraggable& i) {
         f.session.Phase = GamePhase::Combat;
         // The phase is the same as in the row above, so this flag alone turns the refusal into a
         // pick-up.
         SetField(i, "_lockDuringCombat", false);
         return f.OnItem(&i);
     },
     true},
    {"WhileAnotherDragHoldsTheLock",
     [](DragBoard& f, PlaceableDraggable& i) {
         f.session.IsAnyDragActive = true;
         return f.OnItem(&i);
     },
     false},
    {"WithoutTheDraggableLayer",
     [](DragBoard& f, PlaceableDraggable& i) {
         f.host.Host().GetPhysics().SetLayers(Layers(false));
         return f.OnItem(&i);
     },
     false},
    {"OnAnEmptyCell", [](DragBoard& f, PlaceableDraggable&) { return f.OnCell(0, 0); }, false},
    {"WithoutAnyCamera",
     [](DragBoard& f, PlaceableDraggable& i) {
         // The press point is worked out while the camera still exists; the press itself then
         // finds none.
         const Vec2 at = f.OnItem(&i);
         Engine::DestroyImmediate(&f.camera->Owner());
         return at;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Drag, PickUp, ::testing::ValuesIn(pickUpCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

}  // namespace
}  // namespace DragTests
