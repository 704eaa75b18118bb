/*
 * Plays pointer drags on a hand card and checks the lifted icon, the placeholder in its slot, the
 * preview over the board, the highlighted cell and the queued placement request. A test sets the
 * session's coins, builds a card, then presses, moves and releases. Frames are stepped afterwards,
 * because the return flights, the preview's glide and the badge changes happen over frames.
 * Engine::Ref handles watch objects that may be destroyed on the way, where a raw pointer would
 * dangle. Tables of cases cover release outcomes, drag offsets and cards that cannot be lifted.
 */
#include <gtest/gtest.h>

#include "CardFixture.h"
#include "Engine/Physics/Collider.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/LayoutElement.h"

namespace CardTests {
namespace {

using Engine::Ref;

// ---- Lifting the icon ----

TEST_F(CardFixture, LiftsTheIconIntoAnOverlayUnderTheHandMaskAndKeepsItsSlot) {
    // Ten coins for cards priced 1, so the return at the end comes from the off-board release and
    // not from the price.
    session.CombatCoins = 10;
    PlaceableItemUI* first = Card(Record(1));
    PlaceableItemUI* second = Card(Record(1));
    // Parent, sibling index, pivot and rectangle are recorded before the press, because lifting
    // moves the icon to another parent and the same values must be back after the return.
    const IconHome home = IconHome::Of(first);
    const Vec2 secondCardAt = Rt(&second->Owner()).CanvasPosition();
    const Vec2 iconSize = first->Icon()->GetRectTransform()->Size();
    // The mask holds one bit for the layer, not the layer's index: index 8, for instance, would
    // give 256.
    EXPECT_EQ(first->CellLayerMask(), 1 << Engine::LayerMask::NameToLayer("GridCell"));

    Press(first);
    MoveTo(CellPoint(0));
    ASSERT_TRUE(first->IsDragging());

    RectTransform* overlay = first->DragOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Owner().Name(), "DragOverlay");
    EXPECT_EQ(overlay->Owner().Parent(), hand) << "under the masked hand, so the icon is clipped like the cards";
    // Anchors on opposite corners with a zero size delta stretch the overlay over its parent,
    // whatever size the hand has.
    EXPECT_EQ(overlay->AnchorMin(), Vec2(0, 0));
    EXPECT_EQ(overlay->AnchorMax(), Vec2(1, 1));
    EXPECT_EQ(overlay->SizeDelta(), Vec2(0, 0));
    // The overlay is a child of the hand like the cards, so it must opt out of the layout or it
    // would be given a card's slot and push the others aside.
    ASSERT_NE(overlay->Owner().GetComponent<Engine::LayoutElement>(), nullptr);
    EXPECT_TRUE(overlay->Owner().GetComponent<Engine::LayoutElement>()->IgnoreLayout());
    auto* group = overlay->Owner().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // It covers the whole hand, so it must let the pointer through to what lies beneath.
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_FALSE(group->Interactable());

    Engine::UiImage* icon = first->Icon();
    EXPECT_EQ(icon->Owner().Parent(), &overlay->Owner());
    EXPECT_EQ(icon->Owner().SiblingIndex(), overlay->Owner().ChildCount() - 1);
    EXPECT_FALSE(icon->RaycastTarget());
    // With the pivot in the middle, the icon's position is its centre, which is the point that has
    // to sit under the pointer.
    EXPECT_EQ(icon->GetRectTransform()->Pivot(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(NearlyEqual(IconPoint(first), CellPoint(0)));

    RectTransform* placeholder = first->IconPlaceholder();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->Owner().Name(), "IconPlaceholder");
    EXPECT_EQ(placeholder->Owner().Parent(), home.Parent);
    // Taking over the sibling index as well as the parent keeps the order inside the card, so
    // nothing slides into the gap the icon left.
    EXPECT_EQ(placeholder->Owner().SiblingIndex(), home.Sibling);
    EXPECT_EQ(placeholder->Pivot(), home.Pivot);
    EXPECT_EQ(placeholder->AnchoredPosition(), home.AnchoredPosition);
    EXPECT_EQ(placeholder->SizeDelta(), home.SizeDelta);
    auto* slot = placeholder->Owner().GetComponent<Engine::LayoutElement>();
    ASSERT_NE(slot, nullptr);
    // The placeholder has no picture to give it a size, so the layout is told the size measured
    // before the lift.
    EXPECT_EQ(slot->PreferredWidth(), iconSize.x);
    EXPECT_EQ(slot->PreferredHeight(), iconSize.y);

    // The hand lays out again every frame: the overlay keeps filling it and the cards stay put.
    MoveTo(CellPoint(2));
    EXPECT_TRUE(NearlyEqual(IconPoint(first), CellPoint(2))) << "the icon follows the pointer";
    EXPECT_EQ(overlay->CanvasRect().Min(), Rt(hand).CanvasRect().Min());
    EXPECT_EQ(overlay->CanvasRect().Size(), Rt(hand).CanvasRect().Size());
    EXPECT_TRUE(NearlyEqual(Rt(&second->Owner()).CanvasPosition(), secondCardAt));

    Release(OffBoardPoint());
    // Forty frames leave room for both legs of the return, the preview's flight and then the
    // icon's.
    host->Step(40);
    EXPECT_EQ(IconHome::Of(first), home);

    // The next card's drag finds the same overlay instead of making another.
    Press(second);
    MoveTo(CellPoint(1));
    EXPECT_EQ(second->DragOverlay(), overlay);
    int overlays = 0;
    // A comparison adds 1 or 0, so the sum counts the children with that name and would expose a
    // second overlay.
    for (auto& child : hand->Children()) overlays += child->Name() == "DragOverlay";
    EXPECT_EQ(overlays, 1);
    Release(OffBoardPoint());
}

// ---- Releasing ----

enum class Target { FreeCell, BlockedCell, OccupiedCell, OffBoard };

// One release on cell 1 or off the board. Accepted picks the branch of checks at the end of the
// test; the last two fields have defaults, so only rows about them need to spell them out.
struct ReleaseCase {
    const char* Name;
    int Cost;
    int Coins;
    Target Where;
    bool Accepted;
    const char* Badge;  // the price badge's sprite while dragging; "" when never set
    const char* Prefab = "Item_Turret";
    // A row with false expects the drag to work, yet no badge sprite to be set and no request to
    // be queued.
    bool WithSession = true;
};

// The price rule is pinned at its edge: 5 coins for a price of 5 pass and 4 do not, while -3
// passes with no coins at all. The blocked, occupied and off-board rows have 10 coins for a price
// of 1, so the place alone refuses them and the badge stays on.
const ReleaseCase ReleaseCases[] = {
    {"ExactCoinsOnAFreeCell", 5, 5, Target::FreeCell, true, "badge_on"},
    {"OneCoinShort", 5, 4, Target::FreeCell, false, "badge_off"},
    {"FreeItemWithoutCoins", 0, 0, Target::FreeCell, true, "badge_on"},
    {"NegativePriceCountsAsFree", -3, 0, Target::FreeCell, true, "badge_on"},
    {"BlockedCell", 1, 10, Target::BlockedCell, false, "badge_on"},
    {"OccupiedCell", 1, 10, Target::OccupiedCell, false, "badge_on"},
    {"OffTheBoard", 1, 10, Target::OffBoard, false, "badge_on"},
    {"CardWithoutSession", 1, 10, Target::FreeCell, false, "", "Item_Turret", false},
    {"TemplateWithoutBodyOrColliders", 2, 2, Target::FreeCell, true, "badge_on", "Item_Bare"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReleaseCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.Name; }

class ReleaseTest : public CardFixture, public ::testing::WithParamInterface<ReleaseCase> {};

// Runs one drag per row and checks it in three stages: while the pointer is held, right after the
// release, and some frames later. The accepted path returns early because its card no longer
// exists; the rest covers refusals.
TEST_P(ReleaseTest, QueuesARequestOrSendsThePreviewAndIconBack) {
    const ReleaseCase& c = GetParam();
    session.CombatCoins = c.Coins;
    CellView* cell = cells[1];
    if (c.Where == Target::BlockedCell) cell->SetBlocked(true);
    if (c.Where == Target::OccupiedCell) cell->SetOccupied(true);
    // Read after the cell is blocked or occupied, so that the refused rows compare with the colour
    // of that state and not with that of a free cell.
    const Engine::Color baseColor = cell->CurrentColor();
    const Vec2 point = c.Where == Target::OffBoard ? OffBoardPoint() : CellPoint(1);
    const Vec3 cellCenter = cell->GetTransform().Position();

    PlaceableItemUI* card = Card(Record(c.Cost, c.Prefab), c.WithSession);
    // An accepted card destroys itself, after which the raw pointer may not be used; this handle
    // tells whether it still lives.
    Ref<PlaceableItemUI> alive(card);
    const IconHome home = IconHome::Of(card);

    Press(card);
    MoveTo(point);

    // While dragging: only a free cell lights up; the badge tells whether the coins cover the price.
    const bool free = c.Where == Target::FreeCell;
    EXPECT_EQ(card->HighlightedCell(), free ? cell : nullptr);
    EXPECT_EQ(cell->CurrentColor(), free ? HighlightColor : baseColor);
    EXPECT_EQ(BadgeSprite(card), c.Badge);
    // A preview appears in each row, even when the coins fall short or there is no session: the
    // price is judged on release, not on lifting.
    ASSERT_EQ(Previews().size(), 1u);
    Ref<SceneObject> preview(Previews()[0]);
    EXPECT_EQ(card->Preview(), preview.Get());
    EXPECT_EQ(preview->Name(), "PREVIEW_Turret");
    if (free) {
        // Checked for a free cell only, since elsewhere nothing snaps and the preview heads for
        // the loose pointer target.
        EXPECT_TRUE(NearlyEqual(preview->GetTransform().Position(), cellCenter));
    }
    // The copy stays out of the board's physics; the template itself is untouched.
    for (Engine::Collider* collider : preview->GetComponentsInChildren<Engine::Collider>(true))
        EXPECT_FALSE(collider->Enabled()) << collider->Owner().Name();
    // The body is optional in a template. The other branch lets only the bare template go without
    // one, so a body missing from the turret fails instead of skipping the checks.
    if (auto* body = preview->GetComponent<Engine::KinematicBody>()) {
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_FALSE(body->UseGravity());
    } else {
        EXPECT_EQ(std::string(c.Prefab), "Item_Bare");
    }
    // Copies are made from this shared template, so a collider switched off here would be switched
    // off in later copies too.
    const SceneObject* prefab = host->Host().Templates().Get(c.Prefab);
    for (Engine::Collider* collider : prefab->GetComponentsInChildren<Engine::Collider>(true))
        EXPECT_TRUE(collider->Enabled());

    Release(point);
    EXPECT_EQ(cell->CurrentColor(), baseColor) << "the highlight ends with the drag";

    if (c.Accepted) {
        // Asserted, not expected, because the next line indexes the list and must not run when it
        // is empty.
        ASSERT_EQ(session.PendingRequests.size(), 1u);
        const PlaceRequest& request = session.PendingRequests[0];
        EXPECT_EQ(request.ObjectType, PlaceableObjectType::Turret1);
        EXPECT_TRUE(NearlyEqual(request.WorldPosition, cellCenter));
        EXPECT_EQ(request.Prefab, prefab);
        ASSERT_TRUE(preview) << "the placement system, not the card, removes the preview";
        EXPECT_EQ(request.PreviewInstance.Get(), preview.Get());
        EXPECT_TRUE(NearlyEqual(preview->GetTransform().Position(), cellCenter));
        EXPECT_FALSE(alive) << "the card removes itself";
        // More frames prove that the preview is left for whoever takes the request and that the
        // release is not queued twice.
        host->Step(30);
        EXPECT_TRUE(preview);
        EXPECT_EQ(session.PendingRequests.size(), 1u);
        return;
    }

    EXPECT_TRUE(session.PendingRequests.empty());
    // The card lets go of its pointer at once although the object is still flying, so the two are
    // checked separately.
    EXPECT_EQ(card->Preview(), nullptr) << "the flying preview belongs to the return";
    host->Step(40);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(preview);
    EXPECT_TRUE(Previews().empty());
    EXPECT_EQ(IconHome::Of(card), home);
    EXPECT_EQ(card->IconPlaceholder(), nullptr);
    // The null pointer above shows only that the card forgot the placeholder; this shows that the
    // object has left the scene as well.
    EXPECT_EQ(ChildNamed(&card->Owner(), "IconPlaceholder"), nullptr);
    EXPECT_FALSE(card->IsDragging());
}

// The row's name becomes the end of the test's name, so it must be unique in the table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cards, ReleaseTest, ::testing::ValuesIn(ReleaseCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- Returning ----

// The preview flies back on game time to where it first appeared, the icon
// waits where it was let go, then flies home on real time.
TEST_F(CardFixture, ThePreviewReturnsOnGameTimeThenTheIconOnRealTime) {
    session.CombatCoins = 10;
    PlaceableItemUI* card = Card(Record(5));
    const IconHome home = IconHome::Of(card);
    const Vec2 slot = IconPoint(card);

    Press(card);
    MoveTo(CellPoint(0));
    const Vec3 spawn = cells[0]->GetTransform().Position();
    // The first move fixes this position, and the refused preview later flies back to it, so cell
    // 0 must come before the move off the board.
    EXPECT_TRUE(NearlyEqual(card->PreviewSpawnPosition(), spawn)) << "first shown on the snapped cell";
    MoveTo(OffBoardPoint());
    host->Step(20);
    Ref<SceneObject> preview(card->Preview());
    ASSERT_TRUE(preview);
    // Guards the rest of the test: a preview still close to its start would make the flight back
    // prove nothing.
    ASSERT_GT(glm::length(preview->GetTransform().Position() - spawn), 3.0f) << "it followed the pointer away";

    // Half-speed game time: the preview takes twice as many frames, the icon does not.
    const float scale = 0.5f;
    Engine::Time::State().TimeScale = scale;
    const Vec2 releasedAt = OffBoardPoint();
    Release(releasedAt);
    float gameTime = Dt * scale;
    Vec3 lastSeen = preview->GetTransform().Position();
    // The cap of one second ends the loop if the preview never goes; the bounds below then report
    // the failure.
    while (preview && gameTime < 1.0f) {
        // Sampled before the step, because the step may destroy the preview; the last sample is
        // therefore where it was just before it vanished.
        lastSeen = preview->GetTransform().Position();
        EXPECT_TRUE(NearlyEqual(IconPoint(card), releasedAt)) << "the icon waits at " << gameTime;
        EXPECT_NE(card->Icon()->Owner().Parent(), home.Parent);
        host->Step();
        gameTime += Dt * scale;
    }
    EXPECT_FALSE(preview);
    // Frames are discrete, so up to two scaled frames over 0.22 s are allowed. With frames of 0.02
    // s and half speed, the window would be 0.22 to 0.24 s.
    EXPECT_GE(gameTime, 0.22f);
    EXPECT_LE(gameTime, 0.22f + 2.0f * Dt * scale);
    EXPECT_TRUE(NearlyEqual(lastSeen, spawn)) << "it went back to where it was first shown, not to the card";

    float realTime = 0.0f;
    float lastDistance = glm::length(IconPoint(card) - slot);
    // Arrival is recognised by the parent: the icon stays under the overlay until the flight ends
    // and is then put back into its slot.
    while (card->Icon()->Owner().Parent() != home.Parent && realTime < 1.0f) {
        const float distance = glm::length(IconPoint(card) - slot);
        EXPECT_LE(distance, lastDistance) << "the icon heads for its slot";
        lastDistance = distance;
        host->Step();
        realTime += Dt;
    }
    // The slack is in unscaled frames. On game time at half speed the 0.18 s flight would last
    // 0.36 s and break the upper bound.
    EXPECT_GE(realTime, 0.18f - Dt);
    EXPECT_LE(realTime, 0.18f + 2.0f * Dt);
    EXPECT_EQ(IconHome::Of(card), home);
    EXPECT_TRUE(NearlyEqual(IconPoint(card), slot));
    host->Step();
    EXPECT_EQ(ChildNamed(&card->Owner(), "IconPlaceholder"), nullptr);
}

// ---- Following ----

TEST_F(CardFixture, HighlightFollowsTheFreeCellAndThePreviewGlidesOnGameTime) {
    session.CombatCoins = 10;
    // Blocked before the drag, so that the pointer passes from a free cell to a refused one and on
    // to another free one.
    cells[1]->SetBlocked(true);
    PlaceableItemUI* card = Card(Record(1));

    Press(card);
    MoveTo(CellPoint(0));
    EXPECT_EQ(card->HighlightedCell(), cells[0]);
    EXPECT_EQ(cells[0]->CurrentColor(), HighlightColor);

    MoveTo(CellPoint(1));
    EXPECT_EQ(card->HighlightedCell(), nullptr);
    EXPECT_EQ(cells[0]->CurrentColor(), AvailableColor) << "cleared on the move itself";
    EXPECT_EQ(cells[1]->CurrentColor(), BlockedColor);
    EXPECT_FALSE(card->HasValidSnap());

    MoveTo(CellPoint(2));
    EXPECT_EQ(card->HighlightedCell(), cells[2]);
    const Vec3 cell2 = cells[2]->GetTransform().Position();
    // The target jumps to the cell on the move itself, while the preview needs frames to reach it.
    EXPECT_EQ(card->TargetPosition(), cell2);
    SceneObject* preview = card->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview->GetTransform().Position(), cell2) << "it glides rather than jumps";
    // Compared with ==, so the glide has to end on the target itself; an easing that only came
    // ever closer would run out of the 120 frames.
    EXPECT_TRUE(host->StepUntil([&] { return preview->GetTransform().Position() == cell2; }, 120))
        << "and lands exactly on the cell";

    // With game time stopped the preview holds still while the icon keeps up with the pointer.
    Engine::Time::State().TimeScale = 0.0f;
    MoveTo(CellPoint(0));
    host->Step(10);
    EXPECT_EQ(preview->GetTransform().Position(), cell2);
    EXPECT_TRUE(NearlyEqual(IconPoint(card), CellPoint(0)));
    // Game time must run again before the wait below, or the preview would never leave cell 2.
    Engine::Time::State().TimeScale = 1.0f;
    const Vec3 cell0 = cells[0]->GetTransform().Position();
    EXPECT_TRUE(host->StepUntil([&] { return preview->GetTransform().Position() == cell0; }, 120));

    Release(CellPoint(0));
    ASSERT_EQ(session.PendingRequests.size(), 1u);
    EXPECT_EQ(session.PendingRequests[0].WorldPosition, cell0);
}

struct OffsetCase {
    const char* Name;
    int Mode;  // as authored
    float ForwardOffset;
    Vec3 WorldOffset;
    int CellUnderCellZero;  // the cell the probe finds with the pointer on cell 0; -1 none
    Vec3 OffBoardTarget;    // where the unsnapped preview heads with the pointer at (0, 0, 6)
};

// With the pointer at z = 6, mode 0 adds the forward offset, 6 + 0.35 = 6.35, and ignores the
// world offset of 0.25. An offset of 2.0 gives 8.0 and carries the probe past the row. Mode 1 adds
// the world offset instead, so x becomes 2 and the probe lands on cell 1 while the pointer is on
// cell 0.
const OffsetCase OffsetCases[] = {
    {"AlongTheCameraForward", 0, 0.35f, {0, 0, 0.25f}, 0, {0.0f, 0.0f, 6.35f}},
    {"LongForwardOffsetMissesTheRow", 0, 2.0f, {0, 0, 0.25f}, -1, {0.0f, 0.0f, 8.0f}},
    {"FixedWorldOffset", 1, 0.35f, {2.0f, 0.0f, 0.0f}, 1, {2.0f, 0.0f, 6.0f}},
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.Name; }

class OffsetTest : public CardFixture, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(OffsetTest, TheProbeAndTheLoosePreviewSitAtTheOffset) {
    const OffsetCase& c = GetParam();
    session.CombatCoins = 10;
    Engine::InstantiateOptions options;
    options.Parent = &hand->GetTransform();
    auto* card = container->InstantiateInjected(*cardTemplate, options)->GetComponent<PlaceableItemUI>();
    // The card is built by hand here because the authored values have to be in place before Setup
    // and the first drag.
    Authoring()
        .Int("_dragOffsetMode", c.Mode)
        .Float("_cameraForwardOffset", c.ForwardOffset)
        .Vector("_dragOffsetWorld", c.WorldOffset)
        .ApplyTo(*card);
    card->Setup(Record(1), nullptr, &session);
    EXPECT_EQ(card->DragCamera(), camera) << "no camera given: the main one";
    host->Step();

    Press(card);
    MoveTo(CellPoint(0));
    // The sign is tested before the cast, since -1 as an unsigned index would reach far outside
    // the cells.
    EXPECT_EQ(card->HighlightedCell(), c.CellUnderCellZero < 0 ? nullptr : cells[static_cast<std::size_t>(c.CellUnderCellZero)]);
    MoveTo(OffBoardPoint());
    EXPECT_FALSE(card->HasValidSnap());
    // The tolerance of 0.01 is well below the 0.1 between the two offsets of the first row, so
    // using the wrong one would still fail.
    EXPECT_TRUE(NearlyEqual(card->TargetPosition(), c.OffBoardTarget, 1e-2f))
        << card->TargetPosition().x << ", " << card->TargetPosition().y << ", " << card->TargetPosition().z;
    Release(OffBoardPoint());
    EXPECT_TRUE(session.PendingRequests.empty());
}

INSTANTIATE_TEST_SUITE_P(Cards, OffsetTest, ::testing::ValuesIn(OffsetCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(CardFixture, TheForwardOffsetFollowsACameraThatMovesMidDrag) {
    session.CombatCoins = 10;
    PlaceableItemUI* card = Card(Record(1));
    Press(card);
    MoveTo(OffBoardPoint());
    EXPECT_TRUE(NearlyEqual(card->TargetPosition(), {0.0f, 0.0f, 6.35f}, 1e-2f));

    // From the far side the camera looks along -Z: the offset turns with it.
    camera->GetTransform().SetPosition({0.0f, 10.0f, 14.0f});
    // The camera looks down as well as along -Z, yet the whole 0.35 is taken on the ground: 6 -
    // 0.35 = 5.65. Along the tilted view direction z would change by only about 0.22.
    camera->GetTransform().LookAt({0.0f, 0.0f, 6.0f});
    MoveTo(OffBoardPoint());
    EXPECT_TRUE(NearlyEqual(card->TargetPosition(), {0.0f, 0.0f, 5.65f}, 1e-2f))
        << card->TargetPosition().x << ", " << card->TargetPosition().y << ", " << card->TargetPosition().z;
    Release(OffBoardPoint());
}

// ---- Interruptions and refusals ----

TEST_F(CardFixture, HidingTheScreenMidDragRemovesThePreviewAndRestoresTheIconAtOnce) {
    session.CombatCoins = 10;
    PlaceableItemUI* card = Card(Record(1));
    const IconHome home = IconHome::Of(card);
    Press(card);
    MoveTo(CellPoint(0));
    ASSERT_EQ(Previews().size(), 1u);
    Ref<SceneObject> preview(Previews()[0]);

    // The card is switched off through an ancestor, not directly, as happens when a whole screen
    // is hidden.
    SceneObject* screen = hand->Parent();
    screen->SetActive(false);
    // No frame has run: nothing is animated back.
    EXPECT_FALSE(card->IsDragging());
    EXPECT_EQ(card->Preview(), nullptr);
    EXPECT_EQ(card->HighlightedCell(), nullptr);
    EXPECT_EQ(cells[0]->CurrentColor(), AvailableColor);
    EXPECT_EQ(card->IconPlaceholder(), nullptr);
    EXPECT_EQ(IconHome::Of(card), home);
    // The card's pointers were cleared at once, but the destroyed objects are looked for only
    // after a frame has run.
    host->Step();
    EXPECT_FALSE(preview);
    EXPECT_EQ(ChildNamed(&card->Owner(), "IconPlaceholder"), nullptr);

    // Shown again before the finger lifts: the release finds nothing to place or return.
    screen->SetActive(true);
    Release(CellPoint(0));
    host->Step(30);
    EXPECT_TRUE(session.PendingRequests.empty());
    EXPECT_TRUE(Previews().empty());
    EXPECT_EQ(IconHome::Of(card), home);
}

// A new hand dealt while a refused card's preview is still flying back.
TEST_F(CardFixture, ThePreviewStillLandsWhenItsCardIsDestroyedDuringTheReturn) {
    session.CombatCoins = 10;
    PlaceableItemUI* card = Card(Record(1));
    Press(card);
    MoveTo(CellPoint(0));
    // Cell 0 sets the return position and the move away gives the preview a distance to fly.
    MoveTo(OffBoardPoint());
    host->Step(20);
    Ref<SceneObject> preview(card->Preview());
    Ref<SceneObject> icon(&card->Icon()->Owner());
    Release(OffBoardPoint());
    // Fetched while the card still exists; the overlay belongs to the hand and so outlasts the
    // card.
    RectTransform* overlay = card->DragOverlay();
    ASSERT_NE(overlay, nullptr);

    Engine::Destroy(&card->Owner());
    host->Step();
    ASSERT_TRUE(preview) << "the return outlives the card";
    EXPECT_FALSE(icon) << "the icon went home into the card and with it";
    EXPECT_EQ(overlay->Owner().ChildCount(), 0);
    const Vec3 spawn = cells[0]->GetTransform().Position();
    Vec3 lastSeen = preview->GetTransform().Position();
    EXPECT_TRUE(host->StepUntil(
        [&] {
            // The position is read only while the preview lives, which leaves its last place in
            // lastSeen once it is gone.
            if (preview) lastSeen = preview->GetTransform().Position();
            return !preview;
        },
        60));
    EXPECT_TRUE(NearlyEqual(lastSeen, spawn));
    // Frames after the landing show that the end of the flight copes without its card and queues
    // nothing.
    host->Step(20);
    EXPECT_TRUE(session.PendingRequests.empty());
}

struct UndraggableCase {
    const char* Name;
    const char* Prefab;
    const char* Icon;
};

// Each row spoils either the template or the icon and leaves the other usable, so each is enough
// by itself to prevent the drag.
const UndraggableCase UndraggableCases[] = {
    {"NoTemplateNamed", "", "icon_turret"},
    {"TemplateMissing", "Item_Nowhere", "icon_turret"},
    {"IconWithoutSprite", "Item_Turret", ""},
};

void PrintTo(const UndraggableCase& c, std::ostream* os) { *os << c.Name; }

class UndraggableTest : public CardFixture, public ::testing::WithParamInterface<UndraggableCase> {};

TEST_P(UndraggableTest, LiftsNothingAndQueuesNothing) {
    const UndraggableCase& c = GetParam();
    session.CombatCoins = 10;
    PlaceableItemUI* card = Card(Record(1, c.Prefab, c.Icon));
    Ref<PlaceableItemUI> alive(card);
    const IconHome home = IconHome::Of(card);

    Press(card);
    // Cell 1 is free and the coins cover the price, so only the card itself can be the reason that
    // nothing starts.
    MoveTo(CellPoint(1));
    EXPECT_FALSE(card->IsDragging());
    EXPECT_TRUE(Previews().empty());
    EXPECT_EQ(card->IconPlaceholder(), nullptr);
    EXPECT_EQ(card->HighlightedCell(), nullptr);
    EXPECT_EQ(IconHome::Of(card), home);

    Release(CellPoint(1));
    host->Step(30);
    EXPECT_TRUE(alive);
    EXPECT_TRUE(session.PendingRequests.empty());
    EXPECT_EQ(IconHome::Of(card), home);
}

INSTANTIATE_TEST_SUITE_P(Cards, UndraggableTest, ::testing::ValuesIn(UndraggableCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- Price ----

TEST_F(CardFixture, ThePriceBadgeFollowsTheCoins) {
    session.CombatCoins = 5;
    PlaceableItemUI* card = Card(Record(5));
    EXPECT_EQ(card->CostLabel()->GetText(), "5");
    EXPECT_EQ(card->Icon()->GetSprite().Name(), "icon_turret");
    EXPECT_EQ(BadgeSprite(card), "badge_on");

    session.CombatCoins = 4;
    // Changing the coins does not touch the badge; the card picks up the new amount when a frame
    // runs.
    host->Step();
    EXPECT_EQ(BadgeSprite(card), "badge_off");
    session.CombatCoins = 9;
    host->Step();
    EXPECT_EQ(BadgeSprite(card), "badge_on");

    // A negative price is shown as 0 and needs no coins, so with none left this badge stays on
    // while the card priced 5 turns off.
    PlaceableItemUI* gift = Card(Record(-2));
    EXPECT_EQ(gift->CostLabel()->GetText(), "0");
    session.CombatCoins = 0;
    host->Step();
    EXPECT_EQ(BadgeSprite(gift), "badge_on");
    EXPECT_EQ(BadgeSprite(card), "badge_off");
}

}  // namespace
}  // namespace CardTests
