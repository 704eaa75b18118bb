/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into a
 * rectangle on the canvas, and the way back from a canvas or screen point. Each test builds its
 * objects under the 800 x 600 canvas of a fresh UiScene and reads the rectangles directly; no
 * frame is stepped, so a change to a parent or to the screen has to show in the very next read.
 * The clone test compares the raw fields instead, since a computed rectangle would depend on the
 * parent as well.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Tests/Engine/UI/UiTestScene.h"

using namespace Engine;
using UiTest::RectSetup;

namespace {

// Compares field by field with the float tolerance of EXPECT_FLOAT_EQ, because fractional anchors
// and pivots can leave rounding errors that an exact comparison of two Rects would reject.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_FLOAT_EQ(actual.X, expected.X) << label;
    EXPECT_FLOAT_EQ(actual.Y, expected.Y) << label;
    EXPECT_FLOAT_EQ(actual.Width, expected.Width) << label;
    EXPECT_FLOAT_EQ(actual.Height, expected.Height) << label;
}

TEST(RectTransform, ComputesRectanglesFromAnchorsPivotPositionAndSize) {
    UiTest::UiScene ui;  // screen 800 x 600
    struct Case {
        const char* Label;
        RectSetup Setup;
        // The size is the anchor span times the parent's size plus the size delta; the pivot lands
        // at the anchored position, measured from the point that lies at the pivot's fraction
        // between the anchors. For "stretched with margins" that gives 800 - 20 by 600 - 40 = 780
        // x 560 around (400, 300), so the lower left corner is (10, 20).
        Rect Expected;
    } cases[] = {
        {"centred", {}, {350, 250, 100, 100}},
        {"centred, moved", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}}, {380, 255, 100, 50}},
        {"bottom-left anchor and pivot", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {40, 30}}, {10, 20, 40, 30}},
        {"top-right anchor and pivot", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 30}}, {750, 560, 40, 30}},
        {"top-right anchor, centre pivot", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {40, 30}}, {780, 585, 40, 30}},
        {"stretched full", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 800, 600}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20, 780, 560}},
        {"stretched, pivot shifts reference", {{0, 0}, {1, 1}, {0, 0}, {5, 5}, {-100, 0}}, {5, 5, 700, 600}},
        {"horizontal band at top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, 520, 800, 80}},
        {"anchors spanning the middle half",
         {{0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
         {200, 150, 400, 300}},
    };
    for (const auto& c : cases) {
        auto* o = ui.Make(ui.CanvasObject, c.Label, c.Setup);
        ExpectRect(UiTest::UiScene::Rt(o).CanvasRect(), c.Expected, c.Label);
    }
}

TEST(RectTransform, NestsInTheParentRectangleAndCanvasSpansTheScreen) {
    UiTest::UiScene ui;
    ExpectRect(UiTest::UiScene::Rt(ui.CanvasObject).CanvasRect(), {0, 0, 800, 600}, "canvas");
    auto* panel = ui.Make(ui.CanvasObject, "Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    // The width is a fixed 50 at the panel's right edge and the height follows the panel: 100 - 20
    // = 80. The pivot, at the middle of the child's right side, is at (300 - 10, 100 + 50) = (290,
    // 150), so the rectangle starts at (240, 110).
    auto* child = ui.Make(panel, "Child", {{1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {50, -20}});
    ExpectRect(UiTest::UiScene::Rt(child).CanvasRect(), {240, 110, 50, 80}, "child in panel");
    ExpectRect(UiTest::UiScene::Rt(child).LocalRect(), {-50, -40, 50, 80}, "local rect around the pivot");

    // Moving the parent moves the child with it.
    UiTest::UiScene::Rt(panel).SetAnchoredPosition({0, 0});
    ExpectRect(UiTest::UiScene::Rt(child).CanvasRect(), {140, 10, 50, 80}, "after moving the panel");

    // Placing the pivot at a canvas point moves the rectangle there; anchors and size stay.
    RectTransform& rt = UiTest::UiScene::Rt(child);
    EXPECT_EQ(rt.CanvasPosition(), Vec2(190, 50));
    rt.SetCanvasPosition({400, 300});
    EXPECT_EQ(rt.CanvasPosition(), Vec2(400, 300));
    // The pivot (1, 0.5) of a 50 x 80 rectangle is 50 from its left side and 40 from its bottom:
    // 400 - 50 = 350 and 300 - 40 = 260.
    ExpectRect(rt.CanvasRect(), {350, 260, 50, 80}, "pivot placed at (400, 300)");
    EXPECT_EQ(rt.AnchorMin(), Vec2(1, 0));
    EXPECT_EQ(rt.AnchorMax(), Vec2(1, 1));

    Screen::SetSize(1000, 500);
    ExpectRect(UiTest::UiScene::Rt(ui.CanvasObject).CanvasRect(), {0, 0, 1000, 500}, "canvas follows the screen");
}

TEST(RectTransform, ContainsScreenPointsInsideAndOnTheEdges) {
    UiTest::UiScene ui;
    auto& rt = UiTest::UiScene::Rt(ui.Make(ui.CanvasObject, "Box", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 20}}));
    struct Case {
        Vec2 Point;
        bool Inside;
    } cases[] = {
        {{125, 210}, true},     {{100, 200}, true},     {{150, 220}, true},     {{99.9f, 210}, false},
        {{150.1f, 210}, false}, {{125, 199.9f}, false}, {{125, 220.1f}, false}, {{0, 0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(rt.ContainsScreenPoint(c.Point), c.Inside) << c.Point.x << ", " << c.Point.y;
    EXPECT_EQ(rt.ScreenToLocalPoint({125, 210}).value(), Vec2(125 - 100, 210 - 200));  // pivot at the corner
}

TEST(RectTransform, ClonesCarryTheRectangleFields) {
    UiTest::UiScene ui;
    // Ten different values, so that a field left out or swapped with another during the copy shows
    // up.
    auto* o = ui.Make(ui.CanvasObject, "Box", {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.25f, 0.75f}, {7, 8}, {9, 10}});
    auto copy = CloneHierarchy(*o);
    // The pointer cast also checks that the clone was given a RectTransform and not a plain
    // transform.
    auto* rt = dynamic_cast<RectTransform*>(&copy->GetTransform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->AnchorMin(), Vec2(0.1f, 0.2f));
    EXPECT_EQ(rt->AnchorMax(), Vec2(0.3f, 0.4f));
    EXPECT_EQ(rt->Pivot(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(7, 8));
    EXPECT_EQ(rt->SizeDelta(), Vec2(9, 10));

    // This transform belongs to no object, so copying a pose must work from the fields alone and
    // bring the size and pivot along.
    RectTransform pose;
    pose.CopyPoseFrom(UiTest::UiScene::Rt(o));
    EXPECT_EQ(pose.SizeDelta(), Vec2(9, 10));
    EXPECT_EQ(pose.Pivot(), Vec2(0.25f, 0.75f));
}

}  // namespace
