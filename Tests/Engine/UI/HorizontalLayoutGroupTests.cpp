/*
 * Checks where a horizontal layout group puts its children by comparing their canvas rectangles
 * with positions worked out by hand. The first test calls ApplyLayout directly and needs no frame;
 * the others also change an input and call Step on the host, whose late update has to notice the
 * change and lay the row out again. The last test is one long sequence in which a block starts
 * from the sizes, order and anchors left by the block before it, so moving or removing a block
 * changes the numbers expected further down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/UI/HorizontalLayoutGroup.h"
#include "Engine/UI/LayoutElement.h"
#include "Tests/Engine/UI/UiTestScene.h"

using namespace Engine;
using UiTest::RectSetup;

namespace {

TEST(HorizontalLayoutGroup, PlacesChildrenInARow) {
    struct Case {
        const char* Label;
        // The four values act as left, right, top and bottom: {10, 0, 5, 0} starts the row at x =
        // 100 + 10 and lowers the children's tops to 200 - 5, while {0, 20, 0, 10} ends the row at
        // x = 500 - 20 and puts the bottoms at 100 + 10.
        RectOffset Padding;
        float Spacing;
        AlignmentAnchor Alignment;
        // Y grows upward, so an upper-aligned child sits at the group's top minus its height: 200
        // - 20 = 180 for the first. In the centred case the row is 50 + 80 + 30 + 2 * 10 = 180
        // wide and starts at 100 + (400 - 180) / 2 = 210. The third child is as tall as the group,
        // so a top padding of 5 pushes it down to 95, past the group's bottom edge, without
        // shrinking it.
        std::vector<Rect> Expected;  // screen rectangles of the three children
    } cases[] = {
        // Group: 400 x 100 at (100, 100). Children 50x20, 80x40, 30x100 (pivots vary).
        {"upper left, no padding",
         {},
         0,
         AlignmentAnchor::UpperLeft,
         {{100, 180, 50, 20}, {150, 160, 80, 40}, {230, 100, 30, 100}}},
        {"upper left, padding and spacing",
         {10, 0, 5, 0},
         4,
         AlignmentAnchor::UpperLeft,
         {{110, 175, 50, 20}, {164, 155, 80, 40}, {248, 95, 30, 100}}},
        {"middle center",
         {},
         10,
         AlignmentAnchor::MiddleCenter,
         {{210, 140, 50, 20}, {270, 130, 80, 40}, {360, 100, 30, 100}}},
        {"lower right with padding",
         {0, 20, 0, 10},
         0,
         AlignmentAnchor::LowerRight,
         {{320, 110, 50, 20}, {370, 110, 80, 40}, {450, 110, 30, 100}}},
    };
    for (const auto& c : cases) {
        UiTest::UiScene ui;
        auto* group = ui.Make(ui.CanvasObject, "Row", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 100}});
        // Anchors, pivots and starting offsets differ on purpose: the expected rectangles depend
        // on the sizes alone, so the group has to override the old placement and allow for the
        // pivot of each child.
        std::vector<SceneObject*> kids{
            ui.Make(group, "A", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {77, 77}, {50, 20}}),
            ui.Make(group, "B", {{1, 1}, {1, 1}, {0, 1}, {0, 0}, {80, 40}}),
            ui.Make(group, "C", {{0, 0}, {0, 0}, {0.2f, 0.7f}, {0, 0}, {30, 100}}),
        };
        auto* layout = group->AddComponent<HorizontalLayoutGroup>();
        layout->SetPadding(c.Padding);
        layout->SetSpacing(c.Spacing);
        layout->SetChildAlignment(c.Alignment);
        layout->ApplyLayout();
        for (std::size_t i = 0; i < kids.size(); ++i) {
            Rect r = UiTest::UiScene::Rt(kids[i]).CanvasRect();
            EXPECT_FLOAT_EQ(r.X, c.Expected[i].X) << c.Label << " child " << i;
            EXPECT_FLOAT_EQ(r.Y, c.Expected[i].Y) << c.Label << " child " << i;
            EXPECT_FLOAT_EQ(r.Width, c.Expected[i].Width) << c.Label << " child " << i;
            EXPECT_FLOAT_EQ(r.Height, c.Expected[i].Height) << c.Label << " child " << i;
        }
    }
}

TEST(HorizontalLayoutGroup, HonoursLayoutElementsAndSkipsInactiveOrIgnoredChildren) {
    UiTest::UiScene ui;
    auto* group = ui.Make(ui.CanvasObject, "Row", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 50}});
    auto* a = ui.Make(group, "A", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
    auto* hidden = ui.Make(group, "Hidden", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {40, 10}});
    auto* floating = ui.Make(group, "Floating", {{0, 0}, {0, 0}, {0, 0}, {200, 30}, {40, 10}});
    auto* b = ui.Make(group, "B", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
    auto* sized = a->AddComponent<LayoutElement>();
    // The preferred size replaces the child's own 10 x 10, so B starts at 60 + 5 = 65. Had the
    // hidden child been counted, its width and gap would have pushed B to 60 + 5 + 40 + 5 = 110.
    sized->SetPreferredWidth(60);
    sized->SetPreferredHeight(25);
    hidden->SetActive(false);
    floating->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    auto* layout = group->AddComponent<HorizontalLayoutGroup>();  // lays out on enable
    layout->SetSpacing(5);
    layout->SetChildAlignment(AlignmentAnchor::LowerLeft);
    layout->ApplyLayout();

    EXPECT_EQ(UiTest::UiScene::Rt(a).CanvasRect(), (Rect{0, 0, 60, 25}));
    EXPECT_EQ(UiTest::UiScene::Rt(b).CanvasRect(), (Rect{65, 0, 10, 10}));
    EXPECT_EQ(UiTest::UiScene::Rt(floating).CanvasRect(), (Rect{200, 30, 40, 10})) << "ignored: left where it was";

    // The row follows changes at the frame's late update.
    sized->SetPreferredWidth(100);
    ui.Host->Step();
    EXPECT_EQ(UiTest::UiScene::Rt(b).CanvasRect(), (Rect{105, 0, 10, 10}));
}

// The row is laid out again only after something it reads changed; each kind of
// change below must still reach it at the next late update.
TEST(HorizontalLayoutGroup, LaysOutAgainAfterEveryChangeItReads) {
    UiTest::UiScene ui;
    auto* group = ui.Make(ui.CanvasObject, "Row", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 50}});
    auto* a = ui.Make(group, "A", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
    auto* layout = group->AddComponent<HorizontalLayoutGroup>();
    layout->SetChildAlignment(AlignmentAnchor::MiddleCenter);
    ui.Host->Step();
    auto rectOf = [](SceneObject* o) { return UiTest::UiScene::Rt(o).CanvasRect(); };
    // One child of 10 x 10 in a 300 x 50 row: (300 - 10) / 2 = 145 and (50 - 10) / 2 = 20. This is
    // the starting point for the blocks below, hence the fatal assertion.
    ASSERT_EQ(rectOf(a), (Rect{145, 20, 10, 10}));

    // A child added.
    auto* b = ui.Make(group, "B", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {20, 10}});
    ui.Host->Step();
    // The row is now 10 + 20 = 30 wide and starts at (300 - 30) / 2 = 135.
    EXPECT_EQ(rectOf(a), (Rect{135, 20, 10, 10}));
    EXPECT_EQ(rectOf(b), (Rect{145, 20, 20, 10}));
    // A child resized.
    UiTest::UiScene::Rt(a).SetSizeDelta({30, 10});
    ui.Host->Step();
    // 30 + 20 = 50 wide, so the start moves to 125 and B follows at 125 + 30 = 155.
    EXPECT_EQ(rectOf(a), (Rect{125, 20, 30, 10}));
    EXPECT_EQ(rectOf(b), (Rect{155, 20, 20, 10}));
    // A child moved away by someone else is put back.
    UiTest::UiScene::Rt(b).SetAnchoredPosition({0, 0});
    ui.Host->Step();
    EXPECT_EQ(rectOf(b), (Rect{155, 20, 20, 10}));
    // A rectangle outside the row changing leaves the row as it is; a child's pivot changing does not.
    auto* outside = ui.Make(ui.CanvasObject, "Outside", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
    ui.Host->Step();
    UiTest::UiScene::Rt(outside).SetAnchoredPosition({300, 300});
    ui.Host->Step();
    EXPECT_EQ(rectOf(a), (Rect{125, 20, 30, 10}));
    UiTest::UiScene::Rt(b).SetPivot({1, 1});
    ui.Host->Step();
    EXPECT_EQ(rectOf(b), (Rect{155, 20, 20, 10}));
    // Children reordered.
    b->SetSiblingIndex(0);
    ui.Host->Step();
    EXPECT_EQ(rectOf(b), (Rect{125, 20, 20, 10}));
    EXPECT_EQ(rectOf(a), (Rect{145, 20, 30, 10}));
    // Puts A first again, since the positions expected below assume the order A, B.
    a->SetSiblingIndex(0);
    ui.Host->Step();
    // A layout element given, then disabled.
    auto* wide = a->AddComponent<LayoutElement>();
    // Only the width is set, so the height stays the child's own 10. The row becomes 50 + 20 = 70
    // wide and starts at (300 - 70) / 2 = 115.
    wide->SetPreferredWidth(50);
    ui.Host->Step();
    EXPECT_EQ(rectOf(a), (Rect{115, 20, 50, 10}));
    wide->SetEnabled(false);
    // The layout wrote the preferred width into the child's rectangle, so disabling the element
    // does not bring the old 30 back; it has to be set again.
    UiTest::UiScene::Rt(a).SetSizeDelta({30, 10});
    ui.Host->Step();
    EXPECT_EQ(rectOf(a), (Rect{125, 20, 30, 10}));
    // The group's parent resized: the row's own rectangle follows it.
    auto* holder = ui.Make(ui.CanvasObject, "Holder", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 50}});
    group->SetParent(holder, false);
    // Stretched anchors with a zero size delta make the group exactly as large as its holder.
    // Resizing the holder then changes no field of the group itself, yet the row must move to (200
    // - 50) / 2 = 75.
    UiTest::UiScene::Rt(group).SetAnchors({0, 0}, {1, 1});
    UiTest::UiScene::Rt(group).SetSizeDelta({0, 0});
    ui.Host->Step();
    EXPECT_EQ(rectOf(a), (Rect{125, 20, 30, 10}));
    UiTest::UiScene::Rt(holder).SetSizeDelta({200, 50});
    ui.Host->Step();
    EXPECT_EQ(rectOf(a), (Rect{75, 20, 30, 10}));
    // Undoes the stretching, so that the next block resizes the group through its own size delta.
    group->SetParent(ui.CanvasObject, false);
    UiTest::UiScene::Rt(group).SetAnchors({0, 0}, {0, 0});
    UiTest::UiScene::Rt(group).SetSizeDelta({300, 50});
    ui.Host->Step();
    EXPECT_EQ(rectOf(a), (Rect{125, 20, 30, 10}));
    // The group itself resized.
    UiTest::UiScene::Rt(group).SetSizeDelta({100, 50});
    ui.Host->Step();
    EXPECT_EQ(rectOf(a), (Rect{25, 20, 30, 10}));
    // A child deactivated, then a setting of the group changed.
    a->SetActive(false);
    ui.Host->Step();
    // Only B is left in a row 100 wide: (100 - 20) / 2 = 40.
    EXPECT_EQ(rectOf(b), (Rect{40, 20, 20, 10}));
    layout->SetChildAlignment(AlignmentAnchor::LowerLeft);
    ui.Host->Step();
    EXPECT_EQ(rectOf(b), (Rect{0, 0, 20, 10}));
    // The screen resized: rectangles under the canvas follow without a layout change.
    Screen::SetSize(400, 300);
    UiTest::UiScene::Rt(group).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    ui.Host->Step();
    EXPECT_EQ(rectOf(b), (Rect{200, 150, 20, 10}));
    Screen::SetSize(800, 600);
    // Read without a step in between: the group's anchor at half the screen moves from (200, 150)
    // to (400, 300), and the child goes with it.
    EXPECT_EQ(rectOf(b), (Rect{400, 300, 20, 10}));
}

}  // namespace
