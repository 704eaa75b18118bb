#pragma once
#include <memory>
#include <string>

#include "Engine/Render/IFrameRenderer.h"
#include "Engine/Render/Image.h"

namespace Engine {

class Framebuffer;
class IGlContext;
class Renderer;

// Where an offscreen context comes from. Auto tries EGL, then OSMesa.
enum class OffscreenBackend { Auto, Egl, OsMesa };

// Draws the scene without any display: its own GL context (EGL or OSMesa, both
// Mesa's software rasteriser on a machine without a GPU) and a framebuffer
// object of the requested size. The size is the screen's while it draws:
// creating and resizing set Engine::Screen, so camera rays match the pixels.
class OffscreenRenderer : public IFrameRenderer {
public:
    // Null with `error` naming every attempt when no context could be made.
    static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string& error,
                                                     OffscreenBackend backend = OffscreenBackend::Auto,
                                                     int samples = 4);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool Resize(int width, int height, std::string& error);
    int Width() const;
    int Height() const;

    // Draws the runtime's scene into the target.
    void RenderFrame(Runtime& runtime) override;
    // The pixels of the last frame drawn, rows bottom-up.
    Image ReadPixels();

    // "EGL (surfaceless): llvmpipe (...), OpenGL 4.5 (Core Profile) Mesa ..."
    std::string Describe() const;
    Renderer& GetRenderer() { return *_renderer; }

private:
    OffscreenRenderer() = default;

    std::unique_ptr<IGlContext> _context;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<Framebuffer> _target;
};

}  // namespace Engine
