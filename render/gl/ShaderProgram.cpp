#include "render/gl/ShaderProgram.h"

#include <vector>

#include "engine/Log.h"

namespace render {

namespace {

GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        engine::Log::Error(engine::Format("shader %s (%s) does not compile: %s", name,
                                          type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                                          log.data()));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        engine::Log::Error(engine::Format("shader %s does not link: %s", name, log));
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    return true;
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = _uniforms.find(std::string_view(name));
    if (it != _uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(_program, name);
    _uniforms.emplace(name, loc);
    return loc;
}

}  // namespace render
