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
    /// Creates the offscreen target of `size` x `size` pixels; false when GL refuses.
    bool Init(int size);
    /// The picture of a mesh id (RGBA, top row first), or empty when the id names no mesh.
    /// Leaves the default framebuffer bound; the caller sets its viewport again.
    std::vector<uint8_t> Paint(const std::string& meshId);

private:
    ShaderProgram _program;
    GLuint _fbo = 0, _color = 0, _depth = 0, _vao = 0, _vbo = 0, _ibo = 0;
    int _size = 0;
};

}  // namespace render
