/*
 * Checks how canvases in each render mode turn screen points into canvas or world points, and
 * which graphic a pointer then hits. World-space panels are reached by a ray from the camera,
 * while overlay and camera canvases keep their rectangles in screen pixels. The tests build their
 * own canvases and ask the event system for the topmost graphic.
 */
#include <gtest/gtest.h>

#include "Engine/Cameras/Camera.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/UiImage.h"
#include "Tests/Engine/UI/UiTestScene.h"

using namespace Engine;
using UiTest::RectSetup;

namespace {

// A tolerance of 0 asks for exact equality, which the overlay cases below use because their points
// pass through unchanged.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const char* label) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() {
        // The camera sits at the origin looking along +Z.
        camera = ui.Host->GetRuntime().ActiveScene()->CreateObject("Camera")->AddComponent<Camera>();
        ui.CanvasObject->SetActive(false);  // the fixture's overlay stays out of the way
    }
    // Projects with the same camera the hit test uses, so the tests can name points on a panel
    // instead of pixel numbers. The depth is dropped.
    Vec2 ScreenOf(Vec3 world) {
        Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    UiTest::UiScene ui;
    Camera* camera = nullptr;
};

TEST_F(CanvasTest, WorldSpacePanelsAreHitThroughTheCameraRay) {
    // A 400 x 200 panel 10 units ahead, 100 canvas units to a world unit.
    auto* panel = ui.MakeCanvas("Panel", 0);
    auto* canvas = panel->GetComponent<Canvas>();
    canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
    auto& prt = UiTest::UiScene::Rt(panel);
    prt.SetSizeDelta({400, 200});
    prt.SetLocalPosition({0, 0, 10});
    prt.SetLocalScale(Vec3(0.01f));
    // Position and scale leave the canvas rectangle alone: it stays 400 x 200 around the central
    // pivot, though the panel measures 4 x 2 in the world.
    EXPECT_EQ(prt.CanvasRect(), (Rect{-200, -100, 400, 200}));

    auto* icon = ui.Make(panel, "Icon", RectSetup{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 25}, {40, 40}});
    icon->AddComponent<UiImage>();
    EXPECT_EQ(UiTest::UiScene::Rt(icon).CanvasRect(), (Rect{30, 5, 40, 40}));

    // The icon spans 30 to 70 by 5 to 45, so (55, 30) is inside it; its world point is (0.55, 0.3,
    // 10). The second point is on the panel but off the icon, where there is no graphic to hit.
    Vec2 onIcon = ScreenOf(prt.TransformPoint({55, 30, 0}));
    Vec2 offIcon = ScreenOf(prt.TransformPoint({-150, 0, 0}));
    auto& events = ui.Host->Host().UiEvents();
    ASSERT_NE(events.RaycastTopmost(onIcon), nullptr);
    EXPECT_EQ(&events.RaycastTopmost(onIcon)->Owner(), icon);
    EXPECT_EQ(events.RaycastTopmost(offIcon), nullptr);
    auto local = canvas->ScreenToCanvasPoint(onIcon);
    ASSERT_TRUE(local.has_value());
    EXPECT_NEAR(local->x, 55, 0.05f);
    EXPECT_NEAR(local->y, 30, 0.05f);

    // The screen centre meets the panel at canvas point (0, 0), outside the icon. A point still
    // comes back, because the rectangle's plane counts here and not its edges.
    auto world =
        UiTest::UiScene::Rt(icon).ScreenPointToWorldPointInRectangle(
            {static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f});
    ASSERT_TRUE(world.has_value());
    ExpectNear(*world, {0, 0, 10}, 1e-3f, "screen centre on the panel");

    // Overlays lie over world-space panels whatever the sort orders say.
    canvas->SetSortOrder(10);
    auto* hud = ui.MakeCanvas("Hud", 0);
    auto* cover = ui.Make(hud, "Cover", RectSetup{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    cover->AddComponent<UiImage>();
    EXPECT_EQ(&events.RaycastTopmost(onIcon)->Owner(), cover);
    hud->SetActive(false);
    EXPECT_EQ(&events.RaycastTopmost(onIcon)->Owner(), icon);

    // A panel behind the camera is never hit.
    prt.SetLocalPosition({0, 0, -10});
    // The ray through the screen centre runs along +Z and would meet the plane z = -10 only at a
    // negative distance, so the result must be empty.
    EXPECT_FALSE(canvas->ScreenToCanvasPoint({400, 300}).has_value());
    EXPECT_EQ(events.RaycastTopmost({400, 300}), nullptr);
}

TEST_F(CanvasTest, ScreenSpaceCanvasesMapScreenPointsToTheWorld) {
    auto* overlayObject = ui.MakeCanvas("Overlay", 0);
    auto* overlay = overlayObject->GetComponent<Canvas>();
    ExpectNear(overlay->ScreenToWorldPoint({12, 34}).value(), {12, 34, 0}, 0, "overlay");

    auto* cameraCanvas = ui.MakeCanvas("CameraCanvas", 0)->GetComponent<Canvas>();
    cameraCanvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    // Until a camera is set, this mode maps points as an overlay does.
    ExpectNear(cameraCanvas->ScreenToWorldPoint({12, 34}).value(), {12, 34, 0}, 0, "camera canvas without a camera");
    cameraCanvas->SetWorldCamera(camera);
    cameraCanvas->SetPlaneDistance(50);
    ExpectNear(cameraCanvas->ScreenToWorldPoint({400, 300}).value(), {0, 0, 50}, 1e-3f, "screen centre");
    // The plane distance is measured along the camera's forward axis, so z is 50 at the corner
    // too, although that point is farther from the camera. Only the signs of x and y are checked,
    // as their size depends on the camera's view.
    Vec3 corner = cameraCanvas->ScreenToWorldPoint({800, 600}).value();
    EXPECT_NEAR(corner.z, 50, 1e-3f) << "every point lies on the plane";
    EXPECT_GT(corner.x, 0);
    EXPECT_GT(corner.y, 0);

    // Rectangles stay in screen pixels, so hits work as on an overlay.
    auto* box = ui.Make(&cameraCanvas->Owner(), "Box", RectSetup{{0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}});
    box->AddComponent<UiImage>();
    ASSERT_NE(ui.Host->Host().UiEvents().RaycastTopmost({15, 15}), nullptr);
    EXPECT_EQ(&ui.Host->Host().UiEvents().RaycastTopmost({15, 15})->Owner(), box);
}

}  // namespace
