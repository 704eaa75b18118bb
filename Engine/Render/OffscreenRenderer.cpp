/*
 * Ties a GL context, a renderer and a framebuffer together, draws a scene into the framebuffer and
 * reads its pixels back. Create tries the allowed backends in turn and returns the first on which
 * all three parts work. Resizing, drawing and reading make the context current first, because
 * another context may have been bound on the thread in between.
 */
#include "Engine/Render/OffscreenRenderer.h"

#include "Engine/Core/Screen.h"
#include "Engine/Render/EglContext.h"
#include "Engine/Render/Framebuffer.h"
#include "Engine/Render/GlApi.h"
#include "Engine/Render/OsMesaContext.h"
#include "Engine/Render/Renderer.h"

namespace Engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, std::string& error,
                                                             OffscreenBackend backend, int samples) {
    std::string failures;
    auto note = [&](const std::string& why) { failures += (failures.empty() ? "" : "; ") + why; };
    std::unique_ptr<OffscreenRenderer> out(new OffscreenRenderer());

    // A context is kept only when a renderer starts on it: a context that exists
    // but cannot draw counts as a failed attempt and the next kind is tried.
    auto start = [&](std::unique_ptr<IGlContext> context) {
        auto renderer = std::make_unique<Renderer>();
        std::string why;
        // The renderer's loader needs the context while the unique_ptr still owns it; moving that
        // pointer into the result later leaves the object at the same address.
        IGlContext* raw = context.get();
        if (!renderer->Initialise([raw](const char* name) { return raw->ProcAddress(name); }, why)) {
            note(context->Kind() + ": " + why);
            return false;
        }
        auto target = std::make_unique<Framebuffer>(renderer->Gl(), samples);
        if (!target->Resize(width, height, why)) {
            note(context->Kind() + ": " + why);
            // The target was built on the renderer's GL table, so it goes first; the context, held
            // by the parameter, outlives both.
            target.reset();
            renderer.reset();
            return false;
        }
        out->_context = std::move(context);
        out->_renderer = std::move(renderer);
        out->_target = std::move(target);
        return true;
    };

    // Auto passes this test and the one for OSMesa below, so it falls through from a failed EGL
    // attempt, while a named backend skips the other.
    if (backend != OffscreenBackend::OsMesa) {
        std::string why;
        if (auto egl = EglContext::Create(why)) {
            if (start(std::move(egl))) {
                Screen::SetSize(width, height);
                return out;
            }
        } else {
            note(why);
        }
    }
    if (backend != OffscreenBackend::Egl) {
        std::string why;
        if (auto osmesa = OsMesaContext::Create(why)) {
            if (start(std::move(osmesa))) {
                Screen::SetSize(width, height);
                return out;
            }
        } else {
            note(why);
        }
    }
    // With both attempts failed, the two reasons follow each other, separated by "; ".
    error = "no offscreen OpenGL 3.3 context: " + failures;
    return nullptr;
}

OffscreenRenderer::~OffscreenRenderer() {
    // GL objects go while their context is current, the context last.
    if (_context && _context->MakeCurrent()) {
        _target.reset();
        _renderer.reset();
    }
    _context.reset();
}

bool OffscreenRenderer::Resize(int width, int height, std::string& error) {
    if (!_context->MakeCurrent()) {
        error = "the offscreen context cannot be made current";
        return false;
    }
    // On failure Screen keeps its earlier size, since it is set only once the target has changed.
    if (!_target->Resize(width, height, error)) return false;
    Screen::SetSize(width, height);
    return true;
}

int OffscreenRenderer::Width() const { return _target->Width(); }
int OffscreenRenderer::Height() const { return _target->Height(); }

void OffscreenRenderer::RenderFrame(Runtime& runtime) {
    if (!_context->MakeCurrent()) return;
    _target->Bind();
    _renderer->Render(runtime, _target->Width(), _target->Height());
}

Image OffscreenRenderer::ReadPixels() {
    // The empty image has zero width and height, so Empty() is true and WritePng refuses it.
    if (!_context->MakeCurrent()) return {};
    return _target->ReadPixels();
}

std::string OffscreenRenderer::Describe() const { return _context->Kind() + ": " + _renderer->Describe(); }

}  // namespace Engine
