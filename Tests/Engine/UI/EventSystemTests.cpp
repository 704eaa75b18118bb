#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/IBeginDragHandler.h"
#include "Engine/UI/IDragHandler.h"
#include "Engine/UI/IEndDragHandler.h"
#include "Engine/UI/IPointerClickHandler.h"
#include "Engine/UI/IPointerDownHandler.h"
#include "Engine/UI/IPointerUpHandler.h"
#include "Engine/UI/UiImage.h"
#include "Engine/UI/UiMask.h"
#include "Tests/Engine/UI/UiTestScene.h"

using namespace Engine;
using UiTest::RectSetup;

namespace {

// Records every pointer event it gets, with the positions handed over.
class Recorder : public Behaviour,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    ENGINE_COMPONENT(Recorder)
public:
    struct Entry {
        std::string Kind;
        Vec2 Position, Delta, PressPosition;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> Log;
    std::vector<std::string> Hits;  // what each event said was under the pointer
    PointerEventData LastDrag;      // a copy kept past its event
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (auto& e : Log) out.push_back(e.Kind);
        return out;
    }
    void OnPointerClick(const PointerEventData& d) override { Add("click", d); }
    void OnBeginDrag(const PointerEventData& d) override { Add("begin", d); }
    void OnDrag(const PointerEventData& d) override {
        LastDrag = d;  // before anyone asked this event for its hit
        Add("drag", d);
    }
    void OnEndDrag(const PointerEventData& d) override { Add("end", d); }

private:
    void Add(const char* kind, const PointerEventData& d) {
        Log.push_back({kind, d.Position, d.Delta, d.PressPosition});
        Hits.push_back(d.Hit() ? d.Hit()->Name() : "none");
    }
};

class Clicks : public Behaviour, public IPointerClickHandler {
    ENGINE_COMPONENT(Clicks)
public:
    int Count = 0;
    void OnPointerClick(const PointerEventData&) override { ++Count; }
};

class PressProbe : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    ENGINE_COMPONENT(PressProbe)
public:
    std::vector<std::pair<std::string, Vec2>> Seen;
    void OnPointerDown(const PointerEventData& d) override { Seen.push_back({"down", d.Position}); }
    void OnPointerUp(const PointerEventData& d) override { Seen.push_back({"up", d.Position}); }
};

class EventSystemTest : public ::testing::Test {
protected:
    UiTest::UiScene ui;
    EventSystem& events() { return ui.Host->Host().UiEvents(); }
    SceneObject* Box(SceneObject* parent, const char* name, Vec2 min, Vec2 size) {
        auto* o = ui.Make(parent, name, RectSetup{{0, 0}, {0, 0}, {0, 0}, min, size});
        o->AddComponent<UiImage>();
        return o;
    }
    std::string TopName(Vec2 p) {
        Graphic* g = events().RaycastTopmost(p);
        return g ? g->Owner().Name() : "none";
    }
};

TEST_F(EventSystemTest, HitsTheTopMostRaycastTarget) {
    auto* back = Box(ui.CanvasObject, "Back", {0, 0}, {400, 400});
    auto* inner = Box(back, "Inner", {50, 50}, {100, 100});
    auto* front = Box(ui.CanvasObject, "Front", {100, 100}, {100, 100});
    auto* overlay = ui.MakeCanvas("Overlay", 5);
    Box(overlay, "Popup", {300, 300}, {50, 50});
    auto* low = ui.MakeCanvas("Low", -1);  // added last but sorted below the others
    Box(low, "Under", {0, 0}, {800, 600});

    struct Case {
        Vec2 Point;
        const char* Expected;
    } cases[] = {
        {{10, 10}, "Back"},     // only the back panel (the low canvas is beneath it)
        {{60, 60}, "Inner"},    // a child draws over its parent
        {{120, 120}, "Front"},  // a later sibling draws over the earlier one's child
        {{320, 320}, "Popup"},  // higher sort order on top
        {{700, 500}, "Under"},  // nothing else there
    };
    for (const auto& c : cases) EXPECT_EQ(TopName(c.Point), c.Expected) << c.Point.x << ", " << c.Point.y;

    auto all = events().RaycastAll({120, 120});
    std::vector<std::string> names;
    for (auto* g : all) names.push_back(g->Owner().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "Inner", "Back", "Under"}));

    // Graphics that do not take the pointer are passed through.
    front->GetComponent<UiImage>()->SetRaycastTarget(false);
    EXPECT_EQ(TopName({120, 120}), "Inner");
    inner->SetActive(false);
    EXPECT_EQ(TopName({120, 120}), "Back");
    back->GetComponent<UiImage>()->SetEnabled(false);
    EXPECT_EQ(TopName({120, 120}), "Under");
}

TEST_F(EventSystemTest, CanvasGroupsLetRaycastsThroughAndBlockInteraction) {
    auto* back = Box(ui.CanvasObject, "Back", {0, 0}, {400, 400});
    auto* panel = Box(ui.CanvasObject, "Panel", {0, 0}, {200, 200});
    auto* button = Box(panel, "Button", {10, 10}, {50, 50});
    auto* clicked = button->AddComponent<Button>();
    int clicks = 0;
    clicked->OnClick.Add([&] { ++clicks; });
    auto* backClicks = back->AddComponent<Clicks>();
    auto* group = panel->AddComponent<CanvasGroup>();

    ui.Host->PointerDown({20, 20});
    ui.Host->PointerUp({20, 20});
    ui.Host->Step();
    EXPECT_EQ(clicks, 1);

    group->SetInteractable(false);
    EXPECT_FALSE(clicked->IsInteractable());
    ui.Host->PointerDown({20, 20});
    ui.Host->PointerUp({20, 20});
    ui.Host->Step();
    EXPECT_EQ(clicks, 1) << "a group that is not interactable turns its buttons off";
    EXPECT_EQ(backClicks->Count, 0) << "the swallowed click does not reach what lies below";

    group->SetInteractable(true);
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(TopName({20, 20}), "Back");
    ui.Host->PointerDown({20, 20});
    ui.Host->PointerUp({20, 20});
    ui.Host->Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(backClicks->Count, 1) << "the pointer passes through the group to the panel below";

    group->SetEnabled(false);
    EXPECT_EQ(TopName({20, 20}), "Button") << "a disabled group has no effect";
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenInteractableAndReleasedOnIt) {
    auto* o = Box(ui.CanvasObject, "Button", {100, 100}, {100, 50});
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });

    ui.Host->PointerDown({150, 120});
    ui.Host->Step();
    EXPECT_EQ(clicks, 0) << "a click waits for the release";
    ui.Host->PointerUp({150, 120});
    ui.Host->Step();
    EXPECT_EQ(clicks, 1);

    ui.Host->PointerDown({150, 120});
    ui.Host->PointerUp({500, 500});  // released elsewhere
    ui.Host->Step();
    EXPECT_EQ(clicks, 1);

    ui.Host->PointerDown({500, 500});  // pressed elsewhere, released on the button
    ui.Host->PointerUp({150, 120});
    ui.Host->Step();
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    ui.Host->PointerDown({150, 120});
    ui.Host->PointerUp({150, 120});
    ui.Host->Step();
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(true);
    button->SetEnabled(false);
    ui.Host->PointerDown({150, 120});
    ui.Host->PointerUp({150, 120});
    ui.Host->Step();
    EXPECT_EQ(clicks, 1) << "a disabled button is not a handler";
}

TEST_F(EventSystemTest, ClicksBubbleToTheNearestParentHandler) {
    auto* card = Box(ui.CanvasObject, "Card", {0, 0}, {200, 200});
    auto* icon = Box(card, "Icon", {10, 10}, {50, 50});
    auto* label = Box(icon, "Label", {10, 10}, {20, 20});
    auto* cardClicks = card->AddComponent<Clicks>();
    auto* iconClicks = icon->AddComponent<Clicks>();
    (void)label;

    ui.Host->PointerDown({25, 25});  // on the label, which has no handler
    ui.Host->PointerUp({25, 25});
    ui.Host->Step();
    EXPECT_EQ(iconClicks->Count, 1);
    EXPECT_EQ(cardClicks->Count, 0);

    iconClicks->SetEnabled(false);
    ui.Host->PointerDown({25, 25});
    ui.Host->PointerUp({25, 25});
    ui.Host->Step();
    EXPECT_EQ(cardClicks->Count, 1);
}

TEST_F(EventSystemTest, MovingPastTheDragThresholdTurnsAPressIntoADrag) {
    auto* o = Box(ui.CanvasObject, "Card", {0, 0}, {400, 400});
    auto* rec = o->AddComponent<Recorder>();
    const float t = EventSystem::DefaultDragThreshold;
    struct Case {
        Vec2 MoveBy;
        std::vector<std::string> Expected;
    } cases[] = {
        {{0, 0}, {"click"}},
        {{t - 0.5f, 0}, {"click"}},
        {{0, -(t - 0.5f)}, {"click"}},
        {{t, 0}, {"begin", "drag", "end"}},
        {{t * 0.8f, t * 0.8f}, {"begin", "drag", "end"}},  // diagonal: the distance counts, not each axis
        {{0, 3 * t}, {"begin", "drag", "end"}},
    };
    for (const auto& c : cases) {
        rec->Log.clear();
        Vec2 start{100, 100};
        ui.Host->PointerDown(start);
        ui.Host->Step();
        ui.Host->PointerMove(start + c.MoveBy);
        ui.Host->Step();
        ui.Host->PointerUp(start + c.MoveBy);
        ui.Host->Step();
        EXPECT_EQ(rec->Kinds(), c.Expected) << c.MoveBy.x << ", " << c.MoveBy.y;
        EXPECT_FALSE(events().IsPressed());
    }

    events().SetDragThreshold(50);
    rec->Log.clear();
    ui.Host->Drag({100, 100}, {140, 100}, 4);
    EXPECT_EQ(rec->Kinds(), (std::vector<std::string>{"click"})) << "the threshold is configurable";
}

TEST_F(EventSystemTest, DragSequenceCarriesPositionsAndDeltas) {
    auto* o = Box(ui.CanvasObject, "Card", {0, 0}, {200, 200});
    auto* rec = o->AddComponent<Recorder>();
    ui.Host->Drag({100, 100}, {400, 160}, 3);  // moves to (200,120), (300,140), (400,160)

    using E = Recorder::Entry;
    Vec2 press{100, 100};
    std::vector<E> expected{
        {"begin", {200, 120}, {100, 20}, press}, {"drag", {200, 120}, {100, 20}, press},
        {"drag", {300, 140}, {100, 20}, press},  // the drag goes on outside the card
        {"drag", {400, 160}, {100, 20}, press},  {"end", {400, 160}, {0, 0}, press},
    };
    EXPECT_EQ(rec->Log, expected);
    EXPECT_FALSE(events().IsDragging());
}

TEST_F(EventSystemTest, EachEventKnowsWhatIsUnderThePointerNow) {
    auto* card = Box(ui.CanvasObject, "Card", {0, 0}, {200, 200});
    Box(ui.CanvasObject, "Slot", {250, 100}, {100, 100});
    auto* rec = card->AddComponent<Recorder>();
    ui.Host->Drag({100, 100}, {400, 160}, 3);  // over the card, the slot, then nothing
    EXPECT_EQ(rec->Hits, (std::vector<std::string>{"Card", "Card", "Slot", "none", "none"}));

    // A copy answers as the event did, whatever moves under that point later.
    rec->Hits.clear();
    ui.Host->Drag({100, 100}, {300, 150}, 1);
    ASSERT_EQ(rec->Hits, (std::vector<std::string>{"Slot", "Slot", "Slot"}));
    Box(ui.CanvasObject, "Cover", {0, 0}, {800, 600});
    EXPECT_EQ(rec->LastDrag.Hit()->Name(), "Slot");
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameIsAClickAndEndingADragNeedsNoHitUnderThePointer) {
    auto* o = Box(ui.CanvasObject, "Card", {0, 0}, {200, 200});
    auto* rec = o->AddComponent<Recorder>();
    // A release at a new place without a move first still moves the drag there.
    ui.Host->PointerDown({50, 50});
    ui.Host->PointerUp({600, 50});
    ui.Host->Step();
    ASSERT_EQ(rec->Kinds(), (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_EQ(rec->Log.back().Position, Vec2(600, 50));

    // Destroying the dragged object mid-drag ends the events quietly.
    rec->Log.clear();
    ui.Host->PointerDown({50, 50});
    ui.Host->PointerMove({90, 50});
    ui.Host->Step();
    EXPECT_TRUE(events().IsDragging());
    ui.Host->GetRuntime().DestroyImmediate(o);
    ui.Host->PointerMove({120, 50});
    ui.Host->PointerUp({120, 50});
    ui.Host->Step();
    EXPECT_FALSE(events().IsPressed());
}

TEST_F(EventSystemTest, MasksClipHitsToTheirRectangles) {
    auto* viewport = Box(ui.CanvasObject, "Viewport", {100, 100}, {100, 100});
    auto* content = Box(viewport, "Content", {-50, 0}, {300, 50});  // sticks out on both sides
    auto* inner = Box(content, "Inner", {0, 0}, {100, 50});         // overlaps the viewport's left part
    auto* innerMask = content->AddComponent<UiMask>();
    viewport->AddComponent<UiMask>();
    struct Case {
        Vec2 Point;
        const char* Expected;
    } cases[] = {
        {{75, 120}, "none"},                                // content, but outside the viewport
        {{120, 120}, "Inner"},                              // inside both masks
        {{180, 120}, "Content"}, {{180, 170}, "Viewport"},  // above the content
        {{320, 120}, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(TopName(c.Point), c.Expected) << c.Point.x << ", " << c.Point.y;
    EXPECT_EQ(UiMask::ClipRectFor(*inner), (Rect{100, 100, 100, 50}));
    innerMask->SetEnabled(false);
    EXPECT_EQ(UiMask::ClipRectFor(*inner), (Rect{100, 100, 100, 100}));
    EXPECT_FALSE(UiMask::ClipRectFor(*ui.CanvasObject).has_value());
}

TEST_F(EventSystemTest, ReleaseGoesToThePressedObjectWhereverItEnds) {
    auto* a = Box(ui.CanvasObject, "A", {0, 0}, {100, 100})->AddComponent<PressProbe>();
    auto* b = Box(ui.CanvasObject, "B", {200, 0}, {100, 100})->AddComponent<PressProbe>();
    ui.Host->PointerDown({50, 50});
    ui.Host->Step();
    ui.Host->PointerMove({250, 50});
    ui.Host->PointerUp({250, 50});
    ui.Host->Step();
    using Seen = std::vector<std::pair<std::string, Vec2>>;
    EXPECT_EQ(a->Seen, (Seen{{"down", {50, 50}}, {"up", {250, 50}}}));
    EXPECT_TRUE(b->Seen.empty());
    // A second press without a release finishes the first one where the pointer was.
    ui.Host->PointerDown({250, 50});
    ui.Host->PointerDown({50, 50});
    ui.Host->PointerUp({50, 50});
    ui.Host->Step();
    EXPECT_EQ(b->Seen, (Seen{{"down", {250, 50}}, {"up", {250, 50}}}));
    EXPECT_EQ(a->Seen.size(), 4u);
}

TEST_F(EventSystemTest, IsCurrentWhileTheHostLives) {
    EXPECT_EQ(EventSystem::Current(), &events());
    Box(ui.CanvasObject, "Panel", {0, 0}, {10, 10});
    EXPECT_TRUE(events().IsPointerOverUi({5, 5}));
    EXPECT_FALSE(events().IsPointerOverUi({50, 50}));
}

}  // namespace

// The hit candidates are kept per canvas between pointer events; every change
// of what can be hit must reach them before the next hit test.
TEST_F(EventSystemTest, HitCandidatesFollowChangesBetweenHitTests) {
    auto* back = Box(ui.CanvasObject, "Back", {0, 0}, {400, 400});
    auto* front = Box(ui.CanvasObject, "Front", {100, 100}, {100, 100});
    const Vec2 p{120, 120};
    ASSERT_EQ(TopName(p), "Front");

    // Added after the last hit test, on top.
    auto* late = Box(ui.CanvasObject, "Late", {110, 110}, {50, 50});
    EXPECT_EQ(TopName(p), "Late");
    // Sent to the back of its siblings.
    late->SetSiblingIndex(0);
    EXPECT_EQ(TopName(p), "Front");
    // A deferred destroy keeps it hittable until the end of the frame.
    Destroy(front);
    EXPECT_EQ(TopName(p), "Front");
    ui.Host->Step();
    EXPECT_EQ(TopName(p), "Back");
    // Moved under a canvas sorted higher; its rectangle follows the new parent.
    auto* popup = ui.MakeCanvas("Popup", 3);
    late->SetParent(popup, false);
    EXPECT_EQ(TopName(p), "Late");
    // A disabled canvas takes its graphics out; enabling it brings them back.
    popup->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(TopName(p), "Back");
    popup->GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_EQ(TopName(p), "Late");
    // The popup canvas dropped below the first one.
    popup->GetComponent<Canvas>()->SetSortOrder(-1);
    EXPECT_EQ(TopName(p), "Back");
    // Gone at once, with its canvas component and its object.
    DestroyImmediate(back->GetComponent<UiImage>());
    EXPECT_EQ(TopName(p), "Late");
    DestroyImmediate(popup);
    EXPECT_EQ(TopName(p), "none");
    EXPECT_TRUE(events().RaycastAll(p).empty());
}
