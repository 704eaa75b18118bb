#pragma once
#include <initializer_list>
#include <string>

#include "Engine/Render/GlApi.h"

namespace Engine {

// One linked vertex + fragment program of the current context.
class ShaderProgram {
public:
    explicit ShaderProgram(GlApi& gl) : _gl(gl) {}
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the compiler's or linker's log in `error`.
    // Attribute locations are bound by name in the order given (0, 1, ...).
    bool Build(const char* vertexSource, const char* fragmentSource, std::initializer_list<const char*> attributes,
               std::string& error);
    void Use() const { _gl.UseProgram(_id); }
    GLint Uniform(const char* name) const { return _gl.GetUniformLocation(_id, name); }
    GLuint Id() const { return _id; }

private:
    GLuint Compile(GLenum stage, const char* source, std::string& error);

    GlApi& _gl;
    GLuint _id = 0;
};

}  // namespace Engine
