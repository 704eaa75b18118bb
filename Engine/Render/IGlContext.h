#pragma once
#include <string>

namespace Engine {

// An OpenGL 3.3 core context that draws without a window; the renderer draws into
// a framebuffer object inside it.
class IGlContext {
public:
    virtual ~IGlContext() = default;
    // Makes the context current on this thread; false when that fails.
    virtual bool MakeCurrent() = 0;
    // A GL function of this context by name.
    virtual void* ProcAddress(const char* name) const = 0;
    // How it was made, e.g. "EGL (surfaceless)" or "OSMesa".
    virtual std::string Kind() const = 0;

    // The context (of any kind, a window's too) that this thread made current last.
    // EGL, OSMesa and SDL each keep their own idea of "current" while Mesa has one
    // dispatch table, so a context re-binds itself unless it is the one named here.
    static const void* LastMadeCurrent();
    static void SetLastMadeCurrent(const void* owner);
};

}  // namespace Engine
