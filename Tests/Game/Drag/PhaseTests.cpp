/*
 * Checks what ends a drag early or keeps one from starting: leaving the build phase, another item
 * gliding back, and disabling the item. An item that loses the phase stops dragging at once but
 * holds the session's shared lock until it is home, so the tests look at IsDragging and
 * IsAnyDragActive separately. Both ways of leaving the phase run through one parameterized test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "DragFixture.h"

namespace DragTests {
namespace {

// ---- Leaving the build phase while an item is held ----

struct PhaseCase {
    const char* Name;
    std::function<void(DragBoard&, PlaceableDraggable&)> Arrange;  // before the pick-up
    std::function<void(DragBoard&)> Leave;
};
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.Name; }

class LeavingBuild : public DragBoard, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(LeavingBuild, SendsTheHeldItemBackOnGameTimeAndThenFreesTheLock) {
    const PhaseCase& c = GetParam();
    PlaceableDraggable* item = MakeItem(1, 1, 5);
    if (c.Arrange) c.Arrange(*this, *item);
    // Taken before the press, so the final comparison is with the place the item was picked up
    // from.
    const Vec3 start = Position(item);
    Press(OnItem(item));
    MoveTo(OnCell(1, 0));
    // Twenty frames bring the item almost onto the new cell, which gives the glide a real distance
    // to cover.
    host.Step(20);
    ASSERT_TRUE(item->IsDragging());
    ASSERT_TRUE(Highlighted(1, 0));

    // Half speed: the glide lasts its duration in game time, twice that in real time.
    Engine::Time::State().TimeScale = 0.5f;
    // Both clocks are read after the time scale changes and before the phase does, so they span
    // the glide alone.
    const double gameStart = Engine::Time::TimeSinceStart();
    const double realStart = Engine::Time::RealTimeSinceStart();
    c.Leave(*this);
    host.Step();
    EXPECT_FALSE(item->IsDragging());
    EXPECT_TRUE(session.IsAnyDragActive);
    EXPECT_FALSE(Highlighted(1, 0));
    ASSERT_TRUE(UntilLockFree());

    // One frame of game time at half speed. Both tolerances amount to two frames, since a frame
    // lasts twice as long in real time.
    const float dt = 0.5f / 60.0f;
    EXPECT_NEAR(Engine::Time::TimeSinceStart() - gameStart, 0.22f, 2.0f * dt);
    EXPECT_NEAR(Engine::Time::RealTimeSinceStart() - realStart, 0.44f, 4.0f * dt);
    // Exact equality: the glide has to end on the start position itself, not merely close to it.
    EXPECT_EQ(Position(item), start);
    EXPECT_TRUE(CollidersOn(item));
    EXPECT_TRUE(session.PendingMoves.empty());

    // Still held down, the pointer picks nothing up again outside the build phase.
    Release(OnCell(1, 0));
    Press(OnItem(item));
    EXPECT_FALSE(item->IsDragging());
}

const PhaseCase phaseCases[] = {
    {"PhaseChangesUnderTheHeldItem", nullptr, [](DragBoard& f) { f.session.Phase = GamePhase::Combat; }},
    // Re-enabled after its injection, the item listens to the hub's phase requests.
    {"PhaseRequestedThroughTheHub",
     [](DragBoard& f, PlaceableDraggable& i) {
         EXPECT_EQ(f.events.PhaseRequested.Count(), 0u) << "injected after it was enabled: not listening yet";
         i.SetEnabled(false);
         i.SetEnabled(true);
         EXPECT_EQ(f.events.PhaseRequested.Count(), 1u);
     },
     [](DragBoard& f) {
         // The request tells the listeners but does not set the session's phase on this board, so
         // the next line does that by hand.
         f.events.PhaseRequested.Invoke(GamePhase::Combat);
         f.session.Phase = GamePhase::Combat;
     }},
};

INSTANTIATE_TEST_SUITE_P(Drag, LeavingBuild, ::testing::ValuesIn(phaseCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

using Phase = DragBoard;

TEST_F(Phase, ARequestForTheBuildPhaseLeavesTheHeldItemAlone) {
    PlaceableDraggable* item = MakeItem(1, 1, 5);
    // Makes the item listen; otherwise the request would go unheard and the test would prove
    // nothing.
    item->SetEnabled(false);
    item->SetEnabled(true);
    Press(OnItem(item));
    events.PhaseRequested.Invoke(GamePhase::Build);
    host.Step();
    EXPECT_TRUE(item->IsDragging());

    item->SetEnabled(false);
    EXPECT_EQ(events.PhaseRequested.Count(), 0u) << "disabling removes the handler";
}

// ---- One item at a time ----

TEST_F(Phase, NoItemCanBePickedUpWhileAnotherGlidesBack) {
    PlaceableDraggable* first = MakeItem(1, 1, 5);
    PlaceableDraggable* second = MakeItem(0, 2, 6);
    Press(OnItem(first));
    // The cell is blocked, so the release sends the item back and the lock stays set during the
    // glide.
    MoveTo(OnCell(2, 2));
    host.Step(10);
    Release(OnCell(2, 2));
    ASSERT_TRUE(session.IsAnyDragActive);

    Press(OnItem(second));
    EXPECT_FALSE(second->IsDragging());
    EXPECT_FALSE(first->IsDragging()) << "nor the gliding item itself";
    // Ends the refused press, so that the later one on the same item is a new press.
    Release(OnItem(second));

    ASSERT_TRUE(UntilLockFree());
    Press(OnItem(second));
    EXPECT_TRUE(second->IsDragging());
}

// ---- Disabling ----

TEST_F(Phase, DisablingFreesTheLockAndHidesThePrice) {
    PlaceableDraggable* item = MakeItem(1, 1, 5);
    Press(OnItem(item));
    MoveTo(OnCell(0, 0));
    // The price and the lock must be on beforehand, or the checks after disabling would pass
    // without any change.
    ASSERT_TRUE(priceBox->ActiveSelf());
    ASSERT_TRUE(session.IsAnyDragActive);

    // No frame is run after this: the clean-up has to happen within the call itself.
    item->SetEnabled(false);

    EXPECT_FALSE(session.IsAnyDragActive);
    EXPECT_FALSE(priceBox->ActiveSelf());
    EXPECT_EQ(priceText->GetText(), "");
}

}  // namespace
}  // namespace DragTests
