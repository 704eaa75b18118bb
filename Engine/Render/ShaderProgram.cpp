/*
 * Turns vertex and fragment source text into one linked GL program. Build sends each stage through
 * Compile, links the results, and replaces the held program only once linking has succeeded, so a
 * failed rebuild leaves the earlier program in use.
 */
#include "Engine/Render/ShaderProgram.h"

#include <vector>

namespace Engine {

ShaderProgram::~ShaderProgram() {
    if (_id) _gl.DeleteProgram(_id);
}

GLuint ShaderProgram::Compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = _gl.CreateShader(stage);
    _gl.ShaderSource(shader, 1, &source, nullptr);
    _gl.CompileShader(shader);
    GLint ok = 0;
    _gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        _gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // Keeps at least one zeroed byte, so the log reads as a terminated string even when its
        // reported length is 0.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        _gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        _gl.DeleteShader(shader);
        // GL never names a shader 0, so Build can take it as failure.
        return 0;
    }
    return shader;
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource,
                          std::initializer_list<const char*> attributes, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        _gl.DeleteShader(vs);
        return false;
    }
    GLuint program = _gl.CreateProgram();
    _gl.AttachShader(program, vs);
    _gl.AttachShader(program, fs);
    GLuint location = 0;
    // Bindings take effect at link time, so they must precede LinkProgram.
    for (const char* name : attributes) _gl.BindAttribLocation(program, location++, name);
    _gl.LinkProgram(program);
    // Still attached, the shaders are only marked for deletion here; GL frees them along with the
    // program.
    _gl.DeleteShader(vs);
    _gl.DeleteShader(fs);
    GLint ok = 0;
    _gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        _gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        _gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("program link: ") + log.data();
        _gl.DeleteProgram(program);
        return false;
    }
    // Uniform locations queried from the replaced program do not carry over to the new one.
    if (_id) _gl.DeleteProgram(_id);
    _id = program;
    return true;
}

}  // namespace Engine
