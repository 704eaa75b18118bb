/*
 * Checks drawing through a TestHost, first by asking the host for an offscreen picture, then by
 * attaching a separate renderer that draws when the host steps. The fixture builds a host with a
 * tilted camera and one red cube, and the tests sample the picture at the cube's projected
 * position. WorldToScreenPoint takes no size, so the point is computed after the target has set
 * the global screen size.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Renderer.h"
#include "Engine/TestKit/TempFolder.h"
#include "Engine/TestKit/TestHost.h"
#include "RenderTestKit.h"

using namespace Engine;
using namespace Engine::RenderTest;

namespace {

struct HostRenderTest : ::testing::Test {
    // Outlives the host that is given its path: TearDown resets the host, and the folder goes
    // later with the fixture.
    TempFolder assets{"roof-render-assets"};
    std::unique_ptr<TestHost> host;
    // This and the next two pointers are borrowed from the host's runtime and must not be used
    // once the host is reset.
    Scene* scene = nullptr;
    Camera* camera = nullptr;
    MeshRenderer* cube = nullptr;

    void SetUp() override {
        TestHostOptions options;
        options.AssetsDir = assets.Path();
        options.ProjectContextTemplate = "";
        host = std::make_unique<TestHost>(options);
        Runtime& runtime = host->GetRuntime();
        scene = &runtime.CreateScene("Board", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
        SceneObject* cam = scene->CreateObject("Camera");
        cam->GetTransform().SetPosition({0, 6, -6});
        // From (0, 6, -6) a pitch of 45 degrees looks straight at the origin. The cube is off that
        // point on both axes, so a mirrored picture would show.
        cam->GetTransform().SetEulerAngles({45, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->SetBackgroundColor(Blue);
        SceneObject* box = scene->CreateObject("Cube");
        box->GetTransform().SetPosition({-1.0f, 0.0f, 1.0f});
        cube = box->AddComponent<MeshRenderer>();
        cube->SetColor(Red);
    }
    void TearDown() override {
        host.reset();
        Screen::SetSize(720, 1280);
    }
};

TEST_F(HostRenderTest, RenderOffscreenShowsTheSceneAtItsScreenPoints) {
    Image shot = host->RenderOffscreen(200, 300);
    ASSERT_EQ(shot.Width, 200);
    ASSERT_EQ(shot.Height, 300);
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Height(), 300);
    Vec3 p = camera->WorldToScreenPoint({-1.0f, 0.0f, 1.0f});
    Color c = shot.At(Vec2(p.x, p.y));
    EXPECT_GT(c.r, 0.4f);
    // The background has blue 0.9 and red 0.1, so a sample that misses the cube fails both bounds.
    EXPECT_LT(c.b, 0.2f);
    EXPECT_TRUE(ColorNear(shot.At(2, 2), Blue));

    // A second shot at another size reuses the renderer and follows the scene.
    cube->SetColor(Green);
    shot = host->RenderOffscreen(120, 80);
    ASSERT_EQ(shot.Width, 120);
    p = camera->WorldToScreenPoint({-1.0f, 0.0f, 1.0f});
    c = shot.At(Vec2(p.x, p.y));
    EXPECT_GT(c.g, 0.4f);
    EXPECT_LT(c.r, 0.2f);
}

TEST_F(HostRenderTest, AnAttachedRendererDrawsAtEachFramesRenderStage) {
    std::string error;
    auto offscreen = OffscreenRenderer::Create(64, 64, error);
    ASSERT_NE(offscreen, nullptr) << error;
    // The host gets a raw pointer while this local keeps ownership. The local dies before TearDown
    // resets the host, so the renderer has to be detached first.
    host->Host().AttachRenderer(offscreen.get());
    EXPECT_EQ(host->Host().AttachedRenderer(), offscreen.get());
    host->Step();
    EXPECT_EQ(offscreen->GetRenderer().LastFrame().Meshes, 1);
    Vec3 p = camera->WorldToScreenPoint({-1.0f, 0.0f, 1.0f});
    EXPECT_GT(offscreen->ReadPixels().At(Vec2(p.x, p.y)).r, 0.4f);

    // Detached, frames run without drawing: the target keeps the old picture.
    host->Host().AttachRenderer(nullptr);
    cube->SetColor(Green);
    host->Step();
    // Green has a red channel of only 0.1, so a redrawn cube could not pass this.
    EXPECT_GT(offscreen->ReadPixels().At(Vec2(p.x, p.y)).r, 0.4f);
}

}  // namespace
