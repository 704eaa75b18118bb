#pragma once
#include <functional>

namespace Engine {

// Looks a GL function up by name in the current context (eglGetProcAddress,
// OSMesaGetProcAddress, SDL_GL_GetProcAddress).
using GlProcLoader = std::function<void*(const char* name)>;

}  // namespace Engine
