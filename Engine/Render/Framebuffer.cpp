/*
 * Owns the GL objects of an offscreen target and rebuilds them together whenever the size changes.
 * Drawing goes to one framebuffer with colour and depth; when it is multisampled, reading back
 * first copies its colour into a second, single-sampled one. Resize has to succeed before there is
 * anything to bind or read, and the GL context must be current for every call that touches these
 * objects, destruction included.
 */
#include "Engine/Render/Framebuffer.h"

#include <algorithm>

#include "Engine/Render/GlApi.h"

namespace Engine {

Framebuffer::Framebuffer(GlApi& gl, int samples) : _gl(gl), _requestedSamples(std::max(1, samples)) {}

Framebuffer::~Framebuffer() { Free(); }

// Zeroing the names and the size marks the target as absent, so this can run on a half-built
// target or a second time without deleting a name twice.
void Framebuffer::Free() {
    if (_drawFbo) _gl.DeleteFramebuffers(1, &_drawFbo);
    if (_resolveFbo) _gl.DeleteFramebuffers(1, &_resolveFbo);
    if (_drawColor) _gl.DeleteRenderbuffers(1, &_drawColor);
    if (_drawDepth) _gl.DeleteRenderbuffers(1, &_drawDepth);
    if (_resolveColor) _gl.DeleteRenderbuffers(1, &_resolveColor);
    _drawFbo = _resolveFbo = _drawColor = _drawDepth = _resolveColor = 0;
    _width = _height = 0;
}

// A size that is not positive is refused before anything is freed, so the old target survives it.
// A failure further down leaves no target at all, and the next call builds one from scratch.
bool Framebuffer::Resize(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "a framebuffer needs a positive size";
        return false;
    }
    if (width == _width && height == _height && _drawFbo) return true;
    Free();
    GLint maxSamples = 1;
    _gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The request is kept apart from the count in use, so each rebuild starts from it again: 16
    // requested with a driver limit of 8 gives 8, and 0 was already raised to 1 by the
    // constructor.
    _samples = std::clamp(_requestedSamples, 1, std::max(1, static_cast<int>(maxSamples)));

    auto storage = [&](GLuint buffer, GLenum format, int samples) {
        _gl.BindRenderbuffer(GL_RENDERBUFFER, buffer);
        if (samples > 1)
            _gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
        else
            _gl.RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    _gl.GenRenderbuffers(1, &_drawColor);
    storage(_drawColor, GL_RGBA8, _samples);
    _gl.GenRenderbuffers(1, &_drawDepth);
    storage(_drawDepth, GL_DEPTH_COMPONENT24, _samples);
    _gl.GenFramebuffers(1, &_drawFbo);
    _gl.BindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
    _gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _drawColor);
    _gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _drawDepth);
    GLenum status = _gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // A single-sampled target can be read directly, so the second framebuffer exists only for
    // multisampling. It has no depth buffer because only colour is read back.
    if (status == GL_FRAMEBUFFER_COMPLETE && _samples > 1) {
        _gl.GenRenderbuffers(1, &_resolveColor);
        storage(_resolveColor, GL_RGBA8, 1);
        _gl.GenFramebuffers(1, &_resolveFbo);
        _gl.BindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
        _gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
        status = _gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    _gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Free();
        error = "framebuffer incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    // Set only once the target is complete, as the early return above compares against them.
    _width = width;
    _height = height;
    Bind();
    return true;
}

void Framebuffer::Bind() {
    _gl.BindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
    _gl.Viewport(0, 0, _width, _height);
}

Image Framebuffer::ReadPixels() {
    Image image;
    if (!_drawFbo) return image;
    GLuint source = _drawFbo;
    // glReadPixels fails on a multisampled framebuffer, so the samples are resolved by a blit
    // first. Source and destination rectangles match because a multisampled blit cannot scale.
    if (_samples > 1) {
        _gl.BindFramebuffer(GL_READ_FRAMEBUFFER, _drawFbo);
        _gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
        _gl.BlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = _resolveFbo;
    }
    _gl.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    _gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    _gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    image.Width = _width;
    image.Height = _height;
    image.Rgba.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
    _gl.ReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.Rgba.data());
    // Puts both the read and the draw binding back, so drawing can go on after a readback.
    _gl.BindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
    return image;
}

}  // namespace Engine
