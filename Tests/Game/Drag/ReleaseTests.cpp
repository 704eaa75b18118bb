/*
 * Lets go of a held item over different spots and checks the three outcomes: a glide back to the
 * start, a set-down that queues a move, and a sale over the trash zone. The tests drive the
 * pointer with Press, MoveTo and Release, then read the item and the session's pending lists. The
 * session's drag lock ties the outcomes together: a set-down or sale frees it at once, while a
 * return holds it until the glide ends. The price label over the trash zone is checked along the
 * way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "DragFixture.h"
#include "Engine/Media/AudioClip.h"
#include "Engine/Media/FeedbackPlayer.h"
#include "Engine/Media/SilentAudioBackend.h"
#include "Engine/Physics/SphereCollider.h"

namespace DragTests {
namespace {

// ---- Releases that send the item back ----

struct ReturnCase {
    const char* Name;
    // Called once the item is held; the pointer moves to the returned point and lets go there.
    std::function<Vec2(DragBoard&)> Spot;
};
void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.Name; }

class ReleaseBack : public DragBoard, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReleaseBack, GlidesToItsStartQueuesNothingAndFreesTheLockAtTheEnd) {
    PlaceableDraggable* item = MakeItem(1, 1, 5);
    const Vec3 start = Position(item);
    Press(OnItem(item));
    const Vec2 spot = GetParam().Spot(*this);
    MoveTo(spot);
    host.Step(20);  // the follow loop carries the item over the spot
    // Read before the release, as the far end of the glide that the checks below measure along.
    const Vec3 released = Position(item);
    // Guards the division below: with no distance between release point and start, the fraction
    // travelled would mean nothing.
    ASSERT_GT(Engine::Math::Distance(released, start), 0.1f);

    Release(spot);

    EXPECT_FALSE(item->IsDragging());
    EXPECT_TRUE(session.PendingMoves.empty());
    EXPECT_TRUE(session.PendingSells.empty());
    EXPECT_EQ(HighlightedCount(), 0);
    // While the lock is held no other item can be picked up, so a second drag cannot begin during
    // the glide.
    EXPECT_TRUE(session.IsAnyDragActive) << "held through the glide";
    EXPECT_FALSE(CollidersOn(item));
    // On its way: on the line from the release point to the start, strictly between them.
    const Vec3 gliding = Position(item);
    // Fraction of the way home: an item let go 2 units from its start and now 0.5 units from the
    // release point gives 0.25.
    const float along = Engine::Math::Distance(released, gliding) / Engine::Math::Distance(released, start);
    EXPECT_GT(along, 0.0f);
    EXPECT_LT(along, 1.0f);
    // Distance alone would also accept a detour, so the position is compared with the point at the
    // same fraction of the straight line.
    ExpectVecNear(gliding, released + (start - released) * along);

    ASSERT_TRUE(UntilLockFree());
    EXPECT_EQ(Position(item), start) << "exactly where it was picked up";
    EXPECT_TRUE(CollidersOn(item));
    EXPECT_TRUE(session.PendingMoves.empty());
}

const ReturnCase returnCases[] = {
    // Its own cell is occupied, so it never accepts the item.
    {"OverItsOwnCell", [](DragBoard& f) { return f.OnCell(1, 1); }},
    {"OverABlockedCell", [](DragBoard& f) { return f.OnCell(2, 2); }},
    {"OffTheBoard",
     [](DragBoard& f) {
         return f.ScreenOf({3.0f, BoardHeight, 0.0f});
     }},
};

INSTANTIATE_TEST_SUITE_P(Drag, ReleaseBack, ::testing::ValuesIn(returnCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- Set-down ----

using Releasing = DragBoard;

TEST_F(Releasing, OverAFreeCellSetsTheItemOnItsCentreQueuesTheMoveAndPlaysFeedbackAtOnce) {
    PlaceableDraggable* item = MakeItem(1, 1, 42, Type::Wire);
    SceneObject& object = item->Owner();
    // More colliders: one on an active child, and one the template had switched off.
    SceneObject* part = object.AddChild(std::make_unique<SceneObject>("Part"));
    auto* partCollider = part->AddComponent<Engine::BoxCollider>();
    auto* spare = object.AddComponent<Engine::SphereCollider>();
    // Switched off before the drag, so a release that simply enabled every collider would be
    // caught at the end.
    spare->SetEnabled(false);
    auto* feedback = object.AddComponent<Engine::FeedbackPlayer>();
    Engine::FeedbackStep cue;
    cue.Clip = Engine::AssetRef<Engine::AudioClip>("place", std::make_shared<Engine::AudioClip>("place"));
    feedback->Steps().push_back(cue);
    SetField(*item, "_placeFeedback", feedback);
    auto& audio = static_cast<Engine::SilentAudioBackend&>(host.Host().Audio());
    // Drops whatever was logged during set-up, so that the check below counts just the sounds of
    // this drag.
    audio.ClearEvents();

    const Vec3 start = Position(item);
    Press(OnItem(item));
    EXPECT_FALSE(partCollider->Enabled());
    MoveTo(OnCell(2, 0));
    EXPECT_TRUE(Highlighted(2, 0));
    Release(OnCell(2, 0));

    const Vec3 cell = CellCenter(2, 0);
    EXPECT_EQ(Position(item), cell) << "at the centre, on the board plane";
    EXPECT_FALSE(item->IsDragging());
    EXPECT_FALSE(session.IsAnyDragActive) << "a set-down frees the lock at once";
    EXPECT_EQ(audio.SfxPlayed(), std::vector<std::string>{"place"}) << "before any move system ran";
    ASSERT_EQ(session.PendingMoves.size(), 1u);
    const MoveRequest& move = session.PendingMoves[0];
    EXPECT_EQ(move.TargetObject.Get(), &object);
    EXPECT_EQ(move.WorldPosition, cell);
    EXPECT_EQ(move.TargetCellIndex, -1) << "the move system snaps the drop point itself";
    // The old position is the one from before the press, not the point where the item was held
    // last.
    EXPECT_EQ(move.OldWorldPosition, start);
    EXPECT_EQ(move.EntityId, 42);
    EXPECT_TRUE(session.PendingSells.empty());
    EXPECT_EQ(HighlightedCount(), 0);
    EXPECT_TRUE(CollidersOn(item));
    EXPECT_TRUE(partCollider->Enabled());
    EXPECT_FALSE(spare->Enabled()) << "each collider gets back its own state";

    // Further frames would show a follow loop or a glide that was still running after the
    // set-down.
    host.Step(5);
    EXPECT_EQ(Position(item), cell) << "nothing moves it afterwards";
}

// ---- Trash zone ----

TEST_F(Releasing, OverTheTrashZoneQueuesOneSaleAndLeavesTheItemWhereItWasHeld) {
    PlaceableDraggable* item = MakeItem(1, 1, 42);
    Press(OnItem(item));
    EXPECT_FALSE(priceBox->ActiveSelf()) << "the pick-up hides the price";

    // The zone covers cell (0, 0) on screen: the cell is highlighted and the price shown.
    MoveTo(OnCell(0, 0));
    EXPECT_TRUE(priceBox->ActiveSelf());
    EXPECT_EQ(priceText->GetText(), "2") << "half of 5 withheld: 2.5 rounds to even";
    EXPECT_TRUE(Highlighted(0, 0));

    // Leaving the zone has to hide the box and empty the text, so that no stale price remains for
    // the next visit.
    MoveTo(OnCell(0, 2));
    EXPECT_FALSE(priceBox->ActiveSelf());
    EXPECT_EQ(priceText->GetText(), "");

    MoveTo(OnCell(0, 0));
    host.Step(3);
    // The sale must not move the item, so its place just before the release is the one to compare
    // with.
    const Vec3 held = Position(item);
    Release(OnCell(0, 0));

    ASSERT_EQ(session.PendingSells.size(), 1u);
    EXPECT_EQ(session.PendingSells[0].EntityId, 42);
    EXPECT_EQ(session.PendingSells[0].TargetObject.Get(), &item->Owner());
    EXPECT_TRUE(session.PendingMoves.empty()) << "not also set down on the cell below";
    EXPECT_FALSE(item->IsDragging());
    EXPECT_FALSE(session.IsAnyDragActive);
    EXPECT_FALSE(Highlighted(0, 0));
    EXPECT_TRUE(CollidersOn(item));
    EXPECT_FALSE(priceBox->ActiveSelf());
    EXPECT_EQ(priceText->GetText(), "");
    // Ten frames give a glide home time to show, which a queued sale must not start.
    host.Step(10);
    EXPECT_EQ(Position(item), held) << "it stays until the sale removes it";
}

struct PriceCase {
    Type ItemType;
    // Serves both as the expected text and, through std::stoi, as the expected number, so it has
    // to be a plain integer.
    const char* Label;
};
void PrintTo(const PriceCase& c, std::ostream* os) { *os << ToString(c.ItemType); }

class TrashPrice : public DragBoard, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(TrashPrice, ShowsTheRefundOfTheItemsType) {
    PlaceableDraggable* item = MakeItem(1, 1, 3, GetParam().ItemType);
    Press(OnItem(item));
    MoveTo(OnCell(0, 0));
    EXPECT_TRUE(priceBox->ActiveSelf());
    EXPECT_EQ(priceText->GetText(), GetParam().Label);
    EXPECT_EQ(item->CalcSellPrice(), std::stoi(GetParam().Label));
}

// The first two rows together pin rounding to even: rounding halves up would turn 2.5 into 3, and
// cutting off the fraction would turn 3.5 into 3.
INSTANTIATE_TEST_SUITE_P(Drag, TrashPrice,
                         ::testing::Values(PriceCase{Type::Turret1, "2"},     // 2.5 to even
                                           PriceCase{Type::Wire, "4"},        // 3.5 to even
                                           PriceCase{Type::Generator, "0"}),  // no price data
                         [](const auto& testInfo) { return ToString(testInfo.param.ItemType); });

TEST_F(Releasing, WithoutATrashZoneTheSpotIsJustTheCellBelow) {
    // The same cell sells the item while the zone is set, so this reference alone decides between
    // a sale and a set-down.
    battle->TrashDropZone = nullptr;
    PlaceableDraggable* item = MakeItem(1, 1, 42);
    Press(OnItem(item));
    MoveTo(OnCell(0, 0));
    EXPECT_FALSE(item->IsOverTrashZone());
    EXPECT_FALSE(priceBox->ActiveSelf());
    Release(OnCell(0, 0));

    EXPECT_TRUE(session.PendingSells.empty());
    ASSERT_EQ(session.PendingMoves.size(), 1u);
    EXPECT_EQ(session.PendingMoves[0].WorldPosition, CellCenter(0, 0));
}

TEST_F(Releasing, WithoutAPriceTextTheLabelIsLeftAlone) {
    // Clears just the reference; the text object itself lives on, so its content can still be read
    // at the end.
    battle->TrashPriceText = nullptr;
    // Hidden by hand, so that the box being inactive later shows that nothing switched it on over
    // the zone.
    priceBox->SetActive(false);
    PlaceableDraggable* item = MakeItem(1, 1, 42);
    Press(OnItem(item));
    MoveTo(OnCell(0, 0));
    EXPECT_TRUE(item->IsOverTrashZone());
    EXPECT_FALSE(priceBox->ActiveSelf());
    EXPECT_EQ(priceText->GetText(), "untouched");
    Release(OnCell(0, 0));
    EXPECT_EQ(session.PendingSells.size(), 1u) << "the zone still sells";
}

}  // namespace
}  // namespace DragTests
