#pragma once
// A linked GLSL ES 3.00 program with its uniform locations looked up once.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/gl/Gl.h"

namespace render {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; false (with the compiler's log in the game log) on failure.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    /// Makes the program current.
    void Use() const { glUseProgram(_program); }
    /// Location of a uniform (-1 when the program has none of that name).
    GLint Uniform(const char* name);
    GLuint id() const { return _program; }

private:
    // Looked up by the caller's text without making a string of it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    GLuint _program = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> _uniforms;
};

}  // namespace render
