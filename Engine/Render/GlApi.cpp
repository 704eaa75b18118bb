#include "Engine/Render/GlApi.h"

namespace Engine {

bool GlApi::Load(const GlProcLoader& loader, std::string& error) {
#define ENGINE_GL_LOAD(type, name)                     \
    name = reinterpret_cast<type>(loader("gl" #name)); \
    if (!name) {                                       \
        error = "the OpenGL context has no gl" #name;  \
        return false;                                  \
    }
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return true;
}

std::string GlApi::Describe() const {
    // GetString is the first entry in the list, so it is null until a Load has got past that first
    // lookup.
    if (!GetString) return "no OpenGL context";
    auto text = [this](GLenum which) {
        const GLubyte* s = GetString(which);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

}  // namespace Engine

// Mesa's drivers keep a few allocations past their contexts (OSMesa until the
// process ends, a DRI driver after an EGL display it served is terminated, as
// SDL does on closing a window); the sanitizer builds' leak checker is told that
// they are not ours. It lives beside the function loader, which every GL context
// (the window's, EGL's and OSMesa's) goes through, so each program that draws links it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\nleak:_dri.so\n"; }
