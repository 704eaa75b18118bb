#pragma once
#include <memory>
#include <string>

#include "Engine/Core/MathUtil.h"
#include "Engine/Render/IFrameRenderer.h"
#include "Engine/Render/Image.h"

namespace Engine {

class Renderer;

struct WindowOptions {
    std::string Title = "Roof Defence";
    int Width = 720;  // asked for; shrunk to fit the display, keeping the shape
    int Height = 1280;
    bool VSync = true;
    int Samples = 4;  // multisampling, dropped when the display offers none
};

// The desktop window: an SDL2 window with an OpenGL 3.3 core context. It feeds
// the mouse, one touch and the keys into Engine::Input, keeps Engine::Screen at
// its drawable size, and draws the scene at the render stage.
// It joins drawing and input, so it lives with the host, above both: Render
// itself never sees Input.
class GameWindow : public IFrameRenderer {
public:
    // Null with `error` when there is no display (no video device, or only SDL's
    // offscreen or dummy driver without SDL_VIDEODRIVER asking for it) or no context.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Handles the window's pending events, queueing pointer and key input; false
    // once the window was asked to close.
    bool PumpEvents();
    // Draws into the back buffer.
    void RenderFrame(Runtime& runtime) override;
    // Shows the back buffer: waits for the display with vsync, else paces the
    // loop to the display's refresh rate.
    void Present();
    // Draws the scene into an offscreen target of the window's size and reads it.
    Image Capture(Runtime& runtime);

    int Width() const;  // drawable pixels
    int Height() const;
    double RefreshRate() const;
    // "<video driver>: <GL renderer and version>"
    std::string Describe() const;
    Renderer& GetRenderer();

    // A window position (points, origin top-left) as a screen point (pixels,
    // origin bottom-left), for windows whose drawable has more pixels than points.
    static Vec2 ToScreenPoint(const Vec2& windowPoint, const Vec2& windowSize, const Vec2& drawableSize);

private:
    struct Impl;
    explicit GameWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
