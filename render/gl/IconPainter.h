#pragma once
// Draws a mesh of the mesh library into a small transparent picture for the UI: parts at
// every level and planets become the icons of the sprite atlas ("icon/booster/5"). The mesh
// is framed by its bounds, seen from the front and a little above, lit like the scene.
#include <cstdint>
#include <string>
#include <vector>

#include "render/gl/Gl.h"
#include "render/gl/ShaderProgram.h"

namespace render {

class IconPainter {
public:
    ~IconPainter();
    /// Icons drawn side by side in the offscreen target and read back together.
    static constexpr int kGrid = 4;
    /// Creates the offscreen target for kGrid x kGrid pictures of `size` x `size` pixels;
    /// false when GL refuses.
    bool Init(int size);
    /// The picture of a mesh id (RGBA, top row first), or empty when the id names no mesh.
    /// Leaves the default framebuffer bound; the caller sets its viewport again.
    std::vector<uint8_t> Paint(const std::string& meshId);
    /// The pictures of several mesh ids, in their order (each as Paint gives it). Reading
    /// pixels back waits for the GPU, so the icons of one screen are drawn together and read
    /// back once per kGrid x kGrid of them instead of once each.
    std::vector<std::vector<uint8_t>> PaintAll(const std::vector<std::string>& meshIds);

private:
    /// Draws a mesh id into cell `cell` of the target (bound); false when it names no mesh.
    bool Draw(const std::string& meshId, int cell);

    ShaderProgram _program;
    GLuint _fbo = 0, _color = 0, _depth = 0, _vao = 0, _vbo = 0, _ibo = 0;
    int _size = 0;
};

}  // namespace render
