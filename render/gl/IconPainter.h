#pragma once
// Draws a mesh of the mesh library into a small transparent picture for the UI: parts at
// every level and planets become the icons of the sprite atlas ("icon/booster/5"). The mesh
// is framed by its bounds, seen from the front and a little above, lit like the scene.
// Pictures are read back without waiting for the GPU: Start() draws them and asks for their
// pixels, TakeFinished() hands over those the GPU has finished, a later frame.
#include <cstdint>
#include <string>
#include <utility>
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

    /// One finished picture: the mesh id and its pixels (as Paint gives them; empty when the
    /// id names no mesh).
    using Picture = std::pair<std::string, std::vector<uint8_t>>;
    /// Draws the pictures of several mesh ids and asks for their pixels without waiting;
    /// TakeFinished() hands them over once the GPU is done. Leaves the default framebuffer
    /// bound; the caller sets its viewport again.
    void Start(const std::vector<std::string>& meshIds);
    /// The pictures started earlier that the GPU has finished, in the order they were started.
    /// A batch still not done after kMaxPolls calls is read anyway (waiting for it).
    std::vector<Picture> TakeFinished();
    /// Whether pictures are started and not yet handed over.
    bool busy() const { return !_inFlight.empty(); }
    static constexpr int kMaxPolls = 30;

private:
    // Pictures drawn and read into a pixel buffer, waiting for the GPU's fence.
    struct Batch {
        std::vector<std::string> ids;
        std::vector<bool> drawn;
        GLuint buffer = 0;
        GLsync fence = nullptr;
        int gridRows = 0;
        int polls = 0;
    };
    /// Draws up to kGrid x kGrid mesh ids into the target (cleared, then left bound) and
    /// returns which of them named a mesh.
    std::vector<bool> DrawBatch(const std::vector<std::string>& meshIds, size_t first,
                                size_t count);
    /// Cuts the grid rows read back into one picture per drawn id.
    void Split(const std::vector<uint8_t>& rows, const std::vector<bool>& drawn,
               std::vector<std::vector<uint8_t>>& out, size_t first) const;
    /// Draws a mesh id into cell `cell` of the target (bound); false when it names no mesh.
    bool Draw(const std::string& meshId, int cell);

    std::vector<Batch> _inFlight;
    ShaderProgram _program;
    GLuint _fbo = 0, _color = 0, _depth = 0, _vao = 0, _vbo = 0, _ibo = 0;
    int _size = 0;
};

}  // namespace render
