/*
 * Renders pictures of library meshes into one offscreen texture, laid out as a grid of square
 * cells, and hands them back as RGBA bytes with the top row first. Init() has to succeed before
 * there is a target to draw on. DrawBatch() fills the grid through Draw(), and Split() cuts the
 * pixels read back into separate icons. PaintAll() waits for those pixels at once, while Start()
 * queues batches in _inFlight behind a fence and TakeFinished() collects them in later calls. The
 * GL context must be current throughout.
 */
#include "render/gl/IconPainter.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Mesh.h"
#include "render/mesh/MeshLibrary.h"

#ifdef __EMSCRIPTEN__
// WebGL2 reads a buffer back with getBufferSubData (ES 3.0 has only mapping, which WebGL lacks).
extern "C" void glGetBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, void* data);
#endif

namespace render {

namespace {

// The attribute locations must match the pointers set in Init(). mat3(uModel) is enough for the
// normals because the model matrix only turns, mirrors and moves, without stretching.
const char* kIconPainterVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = mat3(uModel) * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";

// The light is fixed relative to the viewer, and brightness runs from 0.45 to 1.2 of the vertex
// colour. The rim adds up to 0.3 where the surface turns edge-on, that is n.z near 0. Alpha is
// written as 1 whatever the vertex says, so the mesh is opaque on a transparent ground.
const char* kIconPainterFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    float d = max(dot(n, normalize(vec3(-0.4, 0.8, 0.6))) * 0.8 + 0.2, 0.0);
    float rim = pow(1.0 - clamp(n.z, 0.0, 1.0), 4.0);
    outColor = vec4(vColor.rgb * (0.45 + 0.75 * d) + rim * 0.3, 1.0);
}
)";

}  // namespace

// Batches never collected still own a fence and a buffer, so they are released here too and their
// pictures are lost.
IconPainter::~IconPainter() {
    for (Batch& b : _inFlight) {
        if (b.fence) glDeleteSync(b.fence);
        if (b.buffer) glDeleteBuffers(1, &b.buffer);
    }
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_color) glDeleteTextures(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
}

bool IconPainter::Init(int size) {
    _size = size;
    if (!_program.Build("icon", kIconPainterVertex, kIconPainterFragment)) return false;
    glGenTextures(1, &_color);
    glBindTexture(GL_TEXTURE_2D, _color);
    const int side = size * kGrid;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has a single level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, side, side);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        engine::Log::Warn("icon target is not supported; icons stay coloured squares");
        glDeleteFramebuffers(1, &_fbo);
        // A zero _fbo is the sign PaintAll() and Start() check to skip drawing. The texture and
        // the depth buffer stay until the destructor.
        _fbo = 0;
        return false;
    }
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    // The vertex array remembers the index buffer and the attribute pointers set below, so
    // DrawBatch() only has to bind it again.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    // Ten floats, 40 bytes, per vertex: position at byte 0, normal at 12, colour at 24. Draw()
    // must pack its data in this order.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glBindVertexArray(0);
    return true;
}

std::vector<uint8_t> IconPainter::Paint(const std::string& meshId) {
    std::vector<std::vector<uint8_t>> one = PaintAll({meshId});
    // The picture is empty when the mesh couldn't be drawn.
    return one.empty() ? std::vector<uint8_t>{} : std::move(one.front());
}

// Draws up to kGrid * kGrid meshes, one per cell, and tells which succeeded. The framebuffer stays
// bound so the caller can read the pixels, and the caller unbinds it. The changes to depth, blend
// and cull state aren't undone.
std::vector<bool> IconPainter::DrawBatch(const std::vector<std::string>& meshIds, size_t first,
                                         size_t count) {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _size * kGrid, _size * kGrid);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Draw() mirrors z, which reverses the winding of the triangles, so culling could remove the
    // visible side.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    _program.Use();
    glBindVertexArray(_vao);
    // The vertex array doesn't keep this binding, and Draw() uploads its vertices to whatever
    // buffer is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    std::vector<bool> drawn(count);
    for (size_t k = 0; k < count; ++k) drawn[k] = Draw(meshIds[first + k], static_cast<int>(k));
    glBindVertexArray(0);
    return drawn;
}

void IconPainter::Split(const std::vector<uint8_t>& rows, const std::vector<bool>& drawn,
                        std::vector<std::vector<uint8_t>>& out, size_t first) const {
    const size_t stride = static_cast<size_t>(_size) * 4, rowBytes = stride * kGrid;
    for (size_t k = 0; k < drawn.size(); ++k) {
        // The entry stays empty, which is how callers recognise a mesh without a picture.
        if (!drawn[k]) continue;
        const size_t cx = k % kGrid, cy = k / kGrid;
        std::vector<uint8_t>& icon = out[first + k];
        icon.resize(stride * static_cast<size_t>(_size));
        for (int y = 0; y < _size; ++y) {
            // GL delivers the bottom row first, so the rows are flipped within each cell. With a
            // size of 64, the top line of an icon in grid row 1 comes from image row 127 and its
            // bottom line from row 64.
            const size_t src =
                (cy * static_cast<size_t>(_size) + static_cast<size_t>(_size - 1 - y)) * rowBytes +
                cx * stride;
            std::copy_n(&rows[src], stride, &icon[static_cast<size_t>(y) * stride]);
        }
    }
}

std::vector<std::vector<uint8_t>> IconPainter::PaintAll(const std::vector<std::string>& meshIds) {
    std::vector<std::vector<uint8_t>> out(meshIds.size());
    if (!_fbo) return out;
    const int perBatch = kGrid * kGrid;
    const size_t rowBytes = static_cast<size_t>(_size) * 4 * kGrid;
    std::vector<uint8_t> rows;
    for (size_t first = 0; first < meshIds.size(); first += perBatch) {
        const size_t count = std::min(meshIds.size() - first, static_cast<size_t>(perBatch));
        const std::vector<bool> drawn = DrawBatch(meshIds, first, count);
        // Only the grid rows that hold pictures are read.
        const int gridRows = static_cast<int>((count + kGrid - 1) / kGrid);
        rows.assign(rowBytes * static_cast<size_t>(_size * gridRows), 0);
        // Rows are packed without padding, as Split() expects, whatever alignment was set before.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Reading into plain memory makes the CPU wait until the GPU has drawn the batch; Start()
        // avoids that wait.
        glReadPixels(0, 0, _size * kGrid, _size * gridRows, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Split(rows, drawn, out, first);
    }
    return out;
}

void IconPainter::Start(const std::vector<std::string>& meshIds) {
    if (!_fbo) {
        // No target: every id is handed back without a picture, so it keeps its placeholder.
        Batch none;
        none.ids = meshIds;
        none.drawn.assign(meshIds.size(), false);
        // This batch has no buffer, so TakeFinished() treats it as done without asking a fence.
        if (!meshIds.empty()) _inFlight.push_back(std::move(none));
        return;
    }
    const int perBatch = kGrid * kGrid;
    const size_t rowBytes = static_cast<size_t>(_size) * 4 * kGrid;
    for (size_t first = 0; first < meshIds.size(); first += perBatch) {
        const size_t count = std::min(meshIds.size() - first, static_cast<size_t>(perBatch));
        Batch batch;
        batch.ids.assign(meshIds.begin() + static_cast<std::ptrdiff_t>(first),
                         meshIds.begin() + static_cast<std::ptrdiff_t>(first + count));
        batch.drawn = DrawBatch(meshIds, first, count);
        batch.gridRows = static_cast<int>((count + kGrid - 1) / kGrid);
        // The pixels go into a buffer on the GPU's side; the fence says when they are there.
        glGenBuffers(1, &batch.buffer);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, batch.buffer);
        glBufferData(
            GL_PIXEL_PACK_BUFFER,
            static_cast<GLsizeiptr>(rowBytes * static_cast<size_t>(_size * batch.gridRows)),
            nullptr, GL_STREAM_READ);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // With a pack buffer bound, the last argument is an offset into it, so nullptr means byte
        // 0 and the call needn't wait for the pixels.
        glReadPixels(0, 0, _size * kGrid, _size * batch.gridRows, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // If it stayed bound, the glReadPixels in PaintAll() would take its memory address for an
        // offset into this buffer.
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        batch.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Sends the fence to the GPU. TakeFinished() polls without flushing, so an unsent fence
        // might not be signalled.
        glFlush();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        _inFlight.push_back(std::move(batch));
    }
}

std::vector<IconPainter::Picture> IconPainter::TakeFinished() {
    std::vector<Picture> out;
    const size_t rowBytes = static_cast<size_t>(_size) * 4 * kGrid;
    size_t done = 0;
    // Batches finish in the order they were started: stop at the first one still running.
    for (; done < _inFlight.size(); ++done) {
        Batch& b = _inFlight[done];
        if (b.buffer) {
            // Counts the calls that reached this batch. After kMaxPolls it is taken even if the
            // fence isn't ready or the wait fails, so it can't block those behind it forever; the
            // read may then have to wait.
            const bool last = ++b.polls >= kMaxPolls;
            // A timeout of 0 only asks for the state and returns at once.
            const GLenum state = glClientWaitSync(b.fence, 0, 0);
            const bool ready = state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
            if (!ready && !last) break;
        }
        std::vector<std::vector<uint8_t>> pictures(b.ids.size());
        if (b.buffer) {
            const size_t bytes = rowBytes * static_cast<size_t>(_size * b.gridRows);
            std::vector<uint8_t> rows(bytes, 0);
            glBindBuffer(GL_PIXEL_PACK_BUFFER, b.buffer);
#ifdef __EMSCRIPTEN__
            glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                               rows.data());
#else
            if (const void* mapped = glMapBufferRange(
                    GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT)) {
                std::copy_n(static_cast<const uint8_t*>(mapped), bytes, rows.data());
                glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
            } else {
                // Without the pixels, the icons are marked as not drawn, so they come back empty
                // instead of as blank pictures.
                b.drawn.assign(b.drawn.size(), false);
            }
#endif
            glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
            glDeleteSync(b.fence);
            glDeleteBuffers(1, &b.buffer);
            b.buffer = 0;
            b.fence = nullptr;
            Split(rows, b.drawn, pictures, 0);
        }
        // Every id of the batch is handed back, with an empty picture if it wasn't drawn. Ids and
        // pictures are moved out, so the batch is spent and is erased below.
        for (size_t k = 0; k < b.ids.size(); ++k)
            out.emplace_back(std::move(b.ids[k]), std::move(pictures[k]));
    }
    _inFlight.erase(_inFlight.begin(), _inFlight.begin() + static_cast<std::ptrdiff_t>(done));
    return out;
}

// Uploads one mesh and draws it into its cell. It returns false, leaving the cell transparent,
// when the library lacks the mesh or it has no indices. DrawBatch() must have bound the program,
// vertex array and buffers first.
bool IconPainter::Draw(const std::string& meshId, int cell) {
    if (!MeshLibrary::Has(meshId)) return false;
    std::shared_ptr<engine::Mesh> mesh = MeshLibrary::Get(meshId);
    if (!mesh || mesh->indices.empty()) return false;
    const size_t n = mesh->vertices.size();
    std::vector<float> data;
    data.reserve(n * 10);
    for (size_t i = 0; i < n; ++i) {
        const engine::Vec3 p = mesh->vertices[i];
        // Normal and colour lists may be shorter than the vertex list; the rest get an upward
        // normal and white.
        const engine::Vec3 nm = i < mesh->normals.size() ? mesh->normals[i] : engine::Vec3(0, 1, 0);
        const engine::Color c = i < mesh->colors.size() ? mesh->colors[i] : engine::Color::White();
        data.insert(data.end(), {p.x, p.y, p.z, nm.x, nm.y, nm.z, c.r, c.g, c.b, c.a});
    }
    std::vector<uint32_t> indices;
    indices.reserve(mesh->indices.size());
    // An index past the last vertex is replaced by 0, so it doesn't point outside the uploaded
    // data.
    for (uint32_t i : mesh->indices) indices.push_back(i < n ? i : 0);

    // Frame the bounds: the game's world is left-handed, so z is mirrored into GL's space.
    mesh->RecalculateBounds();
    const engine::Vec3 centre = mesh->bounds().center;
    // One radius serves all directions, so the framing doesn't depend on the turn below. The
    // minimum keeps a mesh without size from giving a projection of zero width.
    const float radius = std::max(glm::length(mesh->bounds().extents), 1e-3f);
    // Applied from right to left: the centre moves to the origin, z is mirrored, then the mesh
    // turns 25 degrees about y and tilts 12 about x. Moving first makes it turn about its own
    // centre.
    const glm::mat4 model = glm::rotate(glm::mat4(1), glm::radians(-12.f), glm::vec3(1, 0, 0)) *
                            glm::rotate(glm::mat4(1), glm::radians(-25.f), glm::vec3(0, 1, 0)) *
                            glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) *
                            glm::translate(glm::mat4(1), -centre);
    // Leaves a 2 % margin round the mesh; the depth range of 4 r each way keeps it clear of the
    // near and far planes.
    const float r = radius * 1.02f;
    const glm::mat4 viewProj = glm::ortho(-r, r, -r, r, -4 * r, 4 * r);

    // Each picture has its own cell of the grid, so the pictures never touch.
    glViewport((cell % kGrid) * _size, (cell / kGrid) * _size, _size, _size);
    glUniformMatrix4fv(_program.Uniform("uModel"), 1, GL_FALSE, &model[0][0]);
    glUniformMatrix4fv(_program.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    // Giving the buffer new contents for each mesh is fine although earlier draws may still be
    // pending, because GL keeps the data those draws were issued with.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    return true;
}

}  // namespace render
