#pragma once
#include <cstdint>
#include <string>

#include "Engine/Render/Image.h"

namespace Engine {

class GlApi;

// An offscreen colour + depth target of the current context. With samples > 1 it
// draws multisampled and resolves into a plain target before reading back.
class Framebuffer {
public:
    Framebuffer(GlApi& gl, int samples);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // (Re)creates the buffers at this size; false with `error` when incomplete.
    bool Resize(int width, int height, std::string& error);
    int Width() const { return _width; }
    int Height() const { return _height; }
    int Samples() const { return _samples; }
    // Binds it for drawing, with the viewport over all of it.
    void Bind();
    // Resolves and reads the pixels back, rows bottom-up.
    Image ReadPixels();

private:
    void Free();

    GlApi& _gl;
    int _requestedSamples = 1;
    int _samples = 1;
    int _width = 0, _height = 0;
    std::uint32_t _drawFbo = 0, _drawColor = 0, _drawDepth = 0;  // multisampled when _samples > 1
    std::uint32_t _resolveFbo = 0, _resolveColor = 0;
};

}  // namespace Engine
