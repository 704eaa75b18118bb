/*
 * Fills the function table by asking the loader for each listed name with "gl" in front, then
 * reads the driver's name through that table.
 */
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
