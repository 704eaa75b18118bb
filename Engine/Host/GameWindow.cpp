/*
 * Opens an SDL window with an OpenGL 3.3 context, turns its events into queued input, and draws,
 * shows or captures the scene. Open builds the window state step by step and hands it to the
 * GameWindow, whose methods then all work through it. A frame runs from PumpEvents through
 * RenderFrame, which fills the back buffer, to Present, which shows it and paces the loop.
 * Drawing, capture and pointer mapping share one stored drawable size, renewed on opening and on
 * size events. Drawing and showing first make the context current and do nothing if that fails.
 */
#include "Engine/Host/GameWindow.h"

#include <SDL2/SDL.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "Engine/Core/Screen.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Framebuffer.h"
#include "Engine/Render/GlApi.h"
#include "Engine/Render/IGlContext.h"
#include "Engine/Render/Renderer.h"

namespace Engine {

// Open may give up with this only partly filled, so the destructor accepts a missing window,
// context, renderer or capture target.
struct GameWindow::Impl {
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    std::unique_ptr<Renderer> Draw;
    std::unique_ptr<Framebuffer> CaptureTarget;
    std::string Driver;
    bool VSync = false;
    double Refresh = 60.0;
    Uint64 LastPresent = 0;
    // Means something only while FingerDown is true.
    SDL_FingerID Finger = 0;
    bool FingerDown = false;
    int DrawableWidth = 0, DrawableHeight = 0;

    // GL objects need their context current to be deleted. The members' own destructors would run
    // only after this body, with the context already gone, so the capture target and renderer are
    // released here first.
    ~Impl() {
        if (Context) {
            MakeCurrent();
            CaptureTarget.reset();
            Draw.reset();
            if (IGlContext::LastMadeCurrent() == this) IGlContext::SetLastMadeCurrent(nullptr);
            SDL_GL_DeleteContext(Context);
        }
        if (Window) SDL_DestroyWindow(Window);
        // The video subsystem and its GL library stay up (see Open).
    }

    // The switch is skipped only when SDL and the engine's own record both name this window. A
    // failed switch leaves the record as it was.
    bool MakeCurrent() {
        if (SDL_GL_GetCurrentContext() == Context && IGlContext::LastMadeCurrent() == this) return true;
        if (SDL_GL_MakeCurrent(Window, Context) != 0) return false;
        IGlContext::SetLastMadeCurrent(this);
        return true;
    }

    void UpdateSize() {
        SDL_GL_GetDrawableSize(Window, &DrawableWidth, &DrawableHeight);
        Screen::SetSize(DrawableWidth, DrawableHeight);
    }

    // The window size is asked for on each call, while the drawable size is the one from the last
    // UpdateSize.
    Vec2 FromWindow(float x, float y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(Window, &w, &h);
        return ToScreenPoint({x, y}, {static_cast<float>(w), static_cast<float>(h)},
                             {static_cast<float>(DrawableWidth), static_cast<float>(DrawableHeight)});
    }
};

GameWindow::GameWindow(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
GameWindow::~GameWindow() = default;

// Scales points to pixels and flips y. With a 360x640 window and a 720x1280 drawable the scale is
// 2, so (90, 160) becomes (180, (640 - 160) * 2) = (180, 960). A zero window size gives scale 1
// instead of a division by zero.
Vec2 GameWindow::ToScreenPoint(const Vec2& windowPoint, const Vec2& windowSize, const Vec2& drawableSize) {
    Vec2 scale(windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f,
               windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f);
    return {windowPoint.x * scale.x, (windowSize.y - windowPoint.y) * scale.y};
}

// Judge success by the pointer, not by `error`: a failed first attempt with multisampling leaves
// its text there even when the second attempt succeeds.
std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display is available (") + SDL_GetError() + ")";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    const char* driver = SDL_GetCurrentVideoDriver();
    impl->Driver = driver ? driver : "?";
    // SDL falls back to its offscreen driver without a display: a window there is
    // only wanted when asked for by name (as the test scripts do).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool headlessDriver = impl->Driver == "offscreen" || impl->Driver == "dummy";
    if (headlessDriver && !(asked && strcasecmp(asked, impl->Driver.c_str()) == 0)) {
        error = "no display is available (SDL found only its " + impl->Driver + " video driver)";
        return nullptr;
    }

    // SDL unloads its GL library with the last GL window, which terminates the EGL
    // display: offscreen contexts on that same display would go with it, and Mesa's
    // driver leaks what it held. Loaded once more here, the library stays for the process.
    static bool glLibraryPinned = false;
    // The flag is set only on success, so a failed load is tried again at the next Open.
    if (!glLibraryPinned && SDL_GL_LoadLibrary(nullptr) == 0) glLibraryPinned = true;

    int width = std::max(1, options.Width), height = std::max(1, options.Height);
    SDL_Rect usable;
    if (!headlessDriver && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the title bar; keep the requested shape.
        float fit = std::min({1.0f, static_cast<float>(usable.w) * 0.95f / static_cast<float>(width),
                               static_cast<float>(usable.h) * 0.92f / static_cast<float>(height)});
        // One factor for both sides keeps the shape, and the 1.0 in the minimum means it never
        // enlarges. For 720x1280 on a usable 1920x1080, the height decides: 1080 * 0.92 / 1280 =
        // 0.776, giving 558x993.
        width = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
        height = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
    }
    SDL_DisplayMode mode;
    // A rate of 0 means SDL does not know it; the default of 60 then stays.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) impl->Refresh = mode.refresh_rate;

    // With 4 samples this tries 4, then 0. The attributes must be set before the window is
    // created, because they choose its pixel format, so each attempt needs a new window.
    for (int samples : {std::max(0, options.Samples), 0}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        impl->Window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (impl->Window) impl->Context = SDL_GL_CreateContext(impl->Window);
        if (impl->Context) break;
        error = std::string("no OpenGL 3.3 core window (") + SDL_GetError() + ")";
        if (impl->Window) SDL_DestroyWindow(impl->Window);
        // Cleared so that the destructor does not destroy the same window again.
        impl->Window = nullptr;
        // This attempt already ran without multisampling, so a second would ask for the same
        // thing.
        if (samples <= 1) break;
    }
    if (!impl->Context) return nullptr;
    // SDL makes a new context current itself; the record has to be brought in line by hand.
    IGlContext::SetLastMadeCurrent(impl.get());
    // Stays false when the swap interval is refused or the driver is headless, which makes Present
    // do the pacing.
    impl->VSync = options.VSync && SDL_GL_SetSwapInterval(1) == 0 && !headlessDriver;

    impl->Draw = std::make_unique<Renderer>();
    std::string why;
    if (!impl->Draw->Initialise([](const char* name) { return SDL_GL_GetProcAddress(name); }, why)) {
        error = "the window's OpenGL context cannot draw: " + why;
        return nullptr;
    }
    impl->CaptureTarget = std::make_unique<Framebuffer>(impl->Draw->Gl(), options.Samples);
    impl->UpdateSize();
    impl->LastPresent = SDL_GetPerformanceCounter();
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<GameWindow>(new GameWindow(std::move(impl)));
}

bool GameWindow::PumpEvents() {
    Impl& w = *_impl;
    Input& input = Input::Instance();
    bool open = true;
    SDL_Event e;
    // A close request does not end the loop: the rest of the queue is still handled.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) w.UpdateSize();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            // Mouse positions are whole points; the pixel's centre is where it points.
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports touches as mouse events under this id. The finger cases below
                // handle them, so taking both would count a tap twice.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.PointerDown(w.FromWindow(static_cast<float>(e.button.x) + 0.5f, static_cast<float>(e.button.y) + 0.5f));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.PointerUp(w.FromWindow(static_cast<float>(e.button.x) + 0.5f, static_cast<float>(e.button.y) + 0.5f));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.PointerMove(w.FromWindow(static_cast<float>(e.motion.x) + 0.5f, static_cast<float>(e.motion.y) + 0.5f));
                break;
            // One finger is the pointer; others are ignored until it lifts.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(w.Window, &ww, &wh);
                // Finger positions are fractions of the window, so 0.5 across a 400-point window
                // is 200.
                Vec2 p = w.FromWindow(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
                // A second finger fails this test and then the id test below, so it has no effect.
                // If it stays down after the first lifts, it must touch again to become the
                // pointer.
                if (e.type == SDL_FINGERDOWN && !w.FingerDown) {
                    w.FingerDown = true;
                    w.Finger = e.tfinger.fingerId;
                    input.PointerDown(p);
                } else if (w.FingerDown && e.tfinger.fingerId == w.Finger) {
                    if (e.type == SDL_FINGERMOTION) {
                        input.PointerMove(p);
                    } else if (e.type == SDL_FINGERUP) {
                        w.FingerDown = false;
                        input.PointerUp(p);
                    }
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so a held key queues a single KeyDown.
                if (e.key.repeat) break;
                // The name comes from the key's symbol, so it follows the keyboard layout rather
                // than the key's place.
                const char* name = SDL_GetKeyName(e.key.keysym.sym);
                if (!name || !*name) break;
                if (e.type == SDL_KEYDOWN)
                    input.KeyDown(name);
                else
                    input.KeyUp(name);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

void GameWindow::RenderFrame(Runtime& runtime) {
    Impl& w = *_impl;
    if (!w.MakeCurrent()) return;
    // Framebuffer 0 is the window's back buffer; a capture or other target could otherwise still
    // be bound.
    w.Draw->Gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    w.Draw->Render(runtime, w.DrawableWidth, w.DrawableHeight);
}

void GameWindow::Present() {
    Impl& w = *_impl;
    if (!w.MakeCurrent()) return;
    SDL_GL_SwapWindow(w.Window);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    if (!w.VSync) {
        const double frame = 1.0 / w.Refresh;
        double elapsed =
            static_cast<double>(SDL_GetPerformanceCounter() - w.LastPresent) / static_cast<double>(frequency);
        // At 60 Hz a frame is 16.7 ms; if 10 ms have passed, this waits 6 ms, the fraction being
        // cut off. A late frame does not wait.
        if (elapsed < frame) SDL_Delay(static_cast<Uint32>((frame - elapsed) * 1000.0));
    }
    // Read after the wait, so the next interval starts when this frame was finished.
    w.LastPresent = SDL_GetPerformanceCounter();
}

// Renders the scene anew instead of reading the back buffer. Returns an empty image if the context
// or the target cannot be had.
Image GameWindow::Capture(Runtime& runtime) {
    Impl& w = *_impl;
    if (!w.MakeCurrent()) return {};
    std::string error;
    if (!w.CaptureTarget->Resize(w.DrawableWidth, w.DrawableHeight, error)) return {};
    w.CaptureTarget->Bind();
    w.Draw->Render(runtime, w.DrawableWidth, w.DrawableHeight);
    Image image = w.CaptureTarget->ReadPixels();
    // Leaves the window's own framebuffer bound for whatever draws next.
    w.Draw->Gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

int GameWindow::Width() const { return _impl->DrawableWidth; }
int GameWindow::Height() const { return _impl->DrawableHeight; }
double GameWindow::RefreshRate() const { return _impl->Refresh; }
std::string GameWindow::Describe() const { return _impl->Driver + ": " + _impl->Draw->Describe(); }
Renderer& GameWindow::GetRenderer() { return *_impl->Draw; }

}  // namespace Engine
