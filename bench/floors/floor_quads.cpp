// The peer of a busy game frame: 900 textured, blended quads in one draw call, their vertices
// streamed every frame as a UI batch is (a 30 x 30 grid over the window, each quad its own cell,
// so the screen is covered once, sampling a 256 x 256 texture).
#include <cmath>
#include <vector>

#include "bench/floors/FloorWindow.h"

namespace {

// Positions arrive in pixels and are mapped to clip space: in a window 540 wide, x = 0 becomes -1,
// 270 becomes 0 and 540 becomes 1. Y isn't flipped, so it grows upwards.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() { outColor = texture(uTex, vUv) * vColor; }
)";

// Eight packed floats, 32 bytes. The attribute offsets in Setup (0, 8 and 16) depend on this
// order.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};

GLuint g_program = 0, g_vao = 0, g_vbo = 0, g_tex = 0;
GLint g_screen = -1;
// Kept between frames because clear() leaves the capacity, so later frames refill it without
// allocating.
std::vector<Vertex> g_verts;

// The compile status isn't read here; a shader that failed to compile makes the link in Setup
// fail.
GLuint Shader(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// Needs a current GL context, which Run provides before calling it. Returning false makes Run
// report the failure and exit. The size is ignored because Frame gets it anew each time.
bool Setup(int, int) {
    g_program = glCreateProgram();
    glAttachShader(g_program, Shader(GL_VERTEX_SHADER, kVertex));
    glAttachShader(g_program, Shader(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(g_program);
    GLint ok = 0;
    glGetProgramiv(g_program, GL_LINK_STATUS, &ok);
    if (!ok) return false;
    g_screen = glGetUniformLocation(g_program, "uScreen");
    glGenVertexArrays(1, &g_vao);
    glGenBuffers(1, &g_vbo);
    glBindVertexArray(g_vao);
    // Must be bound before the glVertexAttribPointer calls, since each one records the buffer
    // bound at that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, g_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    // A soft round sprite, like the game's UI sprites.
    std::vector<unsigned char> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float dx = (static_cast<float>(x) - 127.5f) / 128.f,
                        dy = (static_cast<float>(y) - 127.5f) / 128.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            unsigned char* p = &px[(y * 256 + x) * 4];
            p[0] = static_cast<unsigned char>(255 - x / 2);
            p[1] = static_cast<unsigned char>(128 + y / 2);
            p[2] = 220;
            // Opaque out to 0.9 of the radius, then a linear fade: d = 0.95 gives about 127, and
            // from 1 outwards, corners included, it is 0.
            p[3] = static_cast<unsigned char>(d < 0.9f ? 255 : d < 1.f ? (1.f - d) * 2550 : 0);
        }
    glGenTextures(1, &g_tex);
    glBindTexture(GL_TEXTURE_2D, g_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

void Frame(int w, int h, long long f) {
    glClearColor(0.3f, 0.55f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g_verts.clear();
    const float cw = static_cast<float>(w) / 30, ch = static_cast<float>(h) / 30;
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 30; ++i) {
            // Shifts each quad sideways by at most 2 pixels, with a phase that depends on its
            // cell, so the vertex data changes from frame to frame.
            const float wiggle =
                2.f * std::sin(0.05f * static_cast<float>(f) + static_cast<float>(i + j));
            const float x0 = static_cast<float>(i) * cw + wiggle, y0 = static_cast<float>(j) * ch;
            const float x1 = x0 + cw, y1 = y0 + ch;
            const float r = 0.6f + 0.4f * static_cast<float>(i) / 30, a = 0.85f;
            // Corners run round the quad from its lower left. V is 1 on the lower edge, which puts
            // the texture's first row at the top.
            const Vertex q[4] = {{x0, y0, 0, 1, r, 1, 1, a},
                                 {x1, y0, 1, 1, r, 1, 1, a},
                                 {x1, y1, 1, 0, r, 1, 1, a},
                                 {x0, y1, 0, 0, r, 1, 1, a}};
            // Two triangles sharing the diagonal from corner 0 to corner 2. Without an index
            // buffer that is 6 vertices a quad, 5400 or 172,800 bytes a frame.
            for (int k : {0, 1, 2, 0, 2, 3}) g_verts.push_back(q[k]);
        }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g_program);
    glUniform2f(g_screen, static_cast<float>(w), static_cast<float>(h));
    glBindTexture(GL_TEXTURE_2D, g_tex);
    glBindVertexArray(g_vao);
    glBindBuffer(GL_ARRAY_BUFFER, g_vbo);
    // Respecifying the whole buffer lets the driver hand out fresh storage instead of waiting for
    // a draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g_verts.size() * sizeof(Vertex)),
                 g_verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g_verts.size()));
}

}  // namespace

int main(int argc, char** argv) {
    return floors::Run(argc, argv, "floor-quads", Setup, Frame);
}
