/*
 * Checks how window positions become screen points, then runs a real window through drawing and
 * input. The fixture opens a 200 by 150 window for each test and afterwards restores the
 * process-wide state it changed: the driver variable, Input and Screen. Input tests queue SDL
 * events, let PumpEvents take them from the queue, and call BeginFrame before reading the pointer
 * and keys.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "Engine/Host/GameWindow.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Renderer.h"
#include "Tests/Engine/Render/RenderTestKit.h"

using namespace Engine;
using namespace Engine::RenderTest;

namespace {

TEST(GameWindowPoints, FlipTheHeightAndScaleToDrawablePixels) {
    struct Case {
        Vec2 Window, WindowSize, Drawable, Expected;
    };
    const Case cases[] = {
        {{0, 0}, {400, 300}, {400, 300}, {0, 300}},      // top-left corner
        {{400, 300}, {400, 300}, {400, 300}, {400, 0}},  // bottom-right corner
        {{100.5f, 20.5f}, {400, 300}, {400, 300}, {100.5f, 279.5f}},
        {{100, 20}, {400, 300}, {800, 600}, {200, 560}},  // two pixels per point
    };
    for (const Case& c : cases) {
        // For the last case x is 100 * 800 / 400 = 200, and y is (300 - 20) * 600 / 300 = 560.
        Vec2 p = GameWindow::ToScreenPoint(c.Window, c.WindowSize, c.Drawable);
        EXPECT_FLOAT_EQ(p.x, c.Expected.x);
        EXPECT_FLOAT_EQ(p.y, c.Expected.y);
    }
}

// SDL's offscreen video driver gives a real window and GL context without a display,
// so the window's drawing and input paths run in CI.
struct GameWindowTest : ::testing::Test {
    // Empty when the variable was not set, so TearDown can tell whether to restore a value or
    // unset it.
    std::optional<std::string> previousDriver;
    std::unique_ptr<GameWindow> window;

    void SetUp() override {
        if (const char* d = std::getenv("SDL_VIDEODRIVER")) previousDriver = d;
        // SDL reads this when its video system starts, so it has to be set before the window is
        // opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Input::Instance().Reset();
        WindowOptions options;
        options.Width = 200;
        options.Height = 150;
        std::string error;
        window = GameWindow::Open(options, error);
        ASSERT_NE(window, nullptr) << error;
    }
    void TearDown() override {
        window.reset();
        if (previousDriver)
            setenv("SDL_VIDEODRIVER", previousDriver->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        Input::Instance().Reset();
        Screen::SetSize(720, 1280);
    }
};

TEST_F(GameWindowTest, KeepsTheScreenAtItsSizeAndDrawsTheScene) {
    EXPECT_EQ(window->Width(), 200);
    EXPECT_EQ(window->Height(), 150);
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Height(), 150);

    Runtime runtime;
    Scene& scene = runtime.CreateScene("Window", 0);
    scene.SetLive(true);
    SceneObject* cam = scene.CreateObject("Camera");
    cam->GetTransform().SetPosition({0, 0, -5});
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetBackgroundColor(Blue);
    scene.CreateObject("Cube")->AddComponent<MeshRenderer>()->SetColor(Red);

    window->RenderFrame(runtime);
    window->Present();
    EXPECT_EQ(window->GetRenderer().LastFrame().Meshes, 1);
    Image shot = window->Capture(runtime);
    ASSERT_EQ(shot.Width, 200);
    ASSERT_EQ(shot.Height, 150);
    // Projects the cube's centre to find the pixel to test, so the check follows the camera and
    // not a fixed position.
    Vec3 p = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_GT(shot.At(Vec2(p.x, p.y)).r, 0.4f);
    EXPECT_TRUE(ColorNear(shot.At(1, 1), Blue));
}

// SDL copies the event into its queue, so the caller may reuse its own. A failed assertion here
// returns from this helper only, not from the calling test.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

TEST_F(GameWindowTest, FeedsMouseTouchAndKeysAsScreenPoints) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    Push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    Push(e);
    ASSERT_TRUE(window->PumpEvents());
    Input& input = Input::Instance();
    input.BeginFrame();
    EXPECT_TRUE(input.Pointer().PressedThisFrame);
    // Half a pixel is added, so the point is the middle of pixel 10. The height is flipped: 150 -
    // 20.5 = 129.5.
    EXPECT_FLOAT_EQ(input.Pointer().Position.x, 10.5f);
    EXPECT_FLOAT_EQ(input.Pointer().Position.y, 150 - 20.5f);
    EXPECT_TRUE(input.KeyPressedThisFrame("Space"));

    // The mouse release and the touch are handled in one frame, so released and pressed must both
    // be reported.
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 140;
    Push(e);
    // A touch while the mouse is up: the first finger is the pointer, a second is ignored.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Push(e);
    e.tfinger.fingerId = 8;
    e.tfinger.x = 0.9f;
    Push(e);
    ASSERT_TRUE(window->PumpEvents());
    input.BeginFrame();
    EXPECT_TRUE(input.Pointer().ReleasedThisFrame);
    EXPECT_TRUE(input.Pointer().PressedThisFrame);
    // Finger positions are fractions of the window: 0.5 * 200 = 100 and (1 - 0.25) * 150 = 112.5.
    // The second finger would have given x = 180.
    EXPECT_FLOAT_EQ(input.Pointer().Position.x, 100.0f);
    EXPECT_FLOAT_EQ(input.Pointer().Position.y, 112.5f);

    e = {};
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 1.0f;
    Push(e);
    e = {};
    // Queued behind the finger release: PumpEvents reports the quit, yet the release must still
    // reach Input.
    e.type = SDL_QUIT;
    Push(e);
    EXPECT_FALSE(window->PumpEvents()) << "asked to close";
    input.BeginFrame();
    EXPECT_TRUE(input.Pointer().ReleasedThisFrame);
    EXPECT_FALSE(input.Pointer().Held);
    EXPECT_FLOAT_EQ(input.Pointer().Position.x, 50.0f);
    EXPECT_FLOAT_EQ(input.Pointer().Position.y, 0.0f);
}

}  // namespace
