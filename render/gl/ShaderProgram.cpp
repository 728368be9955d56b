/*
 * Turns a pair of GLSL sources into one linked GL program and remembers where its uniforms are.
 * Except on Emscripten, Build first offers the driver a binary from ProgramCache; if there is none
 * or it is refused, it compiles and links the sources and stores the result for next time. Uniform
 * and Use rely on the _program that a successful Build leaves behind.
 */
#include "render/gl/ShaderProgram.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "render/gl/ProgramCache.h"

namespace render {

namespace {

// Returns 0 on failure, with the driver's log already written and the shader object freed, so the
// caller only has to test the name.
GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so log.data() is still a terminated string when the driver has
        // no log to give.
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
#ifndef __EMSCRIPTEN__
    // A program this driver linked before, from the same sources, is loaded as it was.
    ProgramCache& cache = ProgramCache::Instance();
    // The 0 used while the cache is off is never looked up: Load and Store are both behind
    // enabled().
    const uint64_t hash =
        cache.enabled() ? ProgramCache::SourceHash(vertexSource, fragmentSource) : 0;
    uint32_t format = 0;
    std::vector<uint8_t> binary;
    if (cache.enabled() && cache.Load(name, hash, format, binary)) {
        _program = glCreateProgram();
        glProgramBinary(_program, format, binary.data(), static_cast<GLsizei>(binary.size()));
        GLint ok = 0;
        // glProgramBinary reports a refused format or binary through the link status, so it is
        // checked just like a real link.
        glGetProgramiv(_program, GL_LINK_STATUS, &ok);
        if (ok) return true;
        engine::Log::Info(engine::Format(
            "shader cache: the driver refused the stored program %s; it is compiled again", name));
        glDeleteProgram(_program);
        _program = 0;
        cache.Forget(name);
    }
#endif
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        // One stage may have compiled although the other failed; that one still has to be freed.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
#ifndef __EMSCRIPTEN__
    // The hint only counts if it is set before glLinkProgram.
    if (cache.enabled()) glProgramParameteri(_program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(_program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program, on
    // the failure path too.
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
#ifndef __EMSCRIPTEN__
    if (cache.enabled()) {
        GLint length = 0;
        glGetProgramiv(_program, GL_PROGRAM_BINARY_LENGTH, &length);
        // A driver without a retrievable binary reports length 0, and nothing is stored.
        if (length > 0) {
            binary.assign(static_cast<size_t>(length), 0);
            GLsizei written = 0;
            GLenum binaryFormat = 0;
            glGetProgramBinary(_program, length, &written, &binaryFormat, binary.data());
            binary.resize(static_cast<size_t>(std::max(written, 0)));
            cache.Store(name, hash, binaryFormat, binary);
        }
    }
#endif
    return true;
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = _uniforms.find(std::string_view(name));
    if (it != _uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(_program, name);
    // A missing name is cached as -1 too, so GL is asked only once per name; glUniform calls
    // ignore location -1.
    _uniforms.emplace(name, loc);
    return loc;
}

}  // namespace render
