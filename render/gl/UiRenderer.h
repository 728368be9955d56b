#pragma once
// Draws the overlay UI: every enabled root overlay canvas by sortingOrder, its widgets in tree
// order (parents below children). Images are sprites from the SpriteAtlas (9-sliced when the
// sprite has a border) with horizontal, vertical and radial fills; labels are laid out by
// TextLayout over the GlyphAtlas. Colours come from Graphic::drawColor (button states, canvas
// group alpha). Everything is batched into one vertex buffer drawn in submission order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "render/gl/Gl.h"
#include "render/gl/ShaderProgram.h"
#include "render/gl/SpriteAtlas.h"
#include "render/text/GlyphAtlas.h"

namespace engine {
class Engine;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace render {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    /// Creates the program, buffers and atlas textures; false when GL refuses.
    bool Init();
    /// Draws every overlay canvas of the engine over a `width` x `height` framebuffer.
    void Draw(engine::Engine& engine, int width, int height);

    SpriteAtlas& sprites() { return _sprites; }
    GlyphAtlas& glyphs() { return *_glyphs; }
    /// The sprite atlas texture (particles use its glow sprite).
    GLuint spriteTexture() const { return _spriteTex; }
    /// Uploads the sprite atlas if it changed.
    void SyncSprites();
    /// Draws an icon's mesh picture (kCell x kCell RGBA) for a mesh id; empty keeps the
    /// placeholder.
    std::function<std::vector<uint8_t>(const std::string& meshId)> iconPainter;
    /// Paints every icon still showing its placeholder.
    void PaintPendingIcons();
    /// Glyph quads drawn in the last frame (tests and the demo check text shows).
    size_t lastGlyphCount() const { return _lastGlyphs; }
    /// Characters of the last frame that the game's font lacked (drawn by a fallback or '?').
    size_t lastFallbackCount() const { return _lastFallbacks; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float mode;  // 0 sprite, 1 glyph coverage
    };
    struct Frame;  // the mapping of one widget's local rectangle to the screen
    void Walk(engine::Transform* t);
    void DrawImage(engine::Image& image);
    void DrawText(engine::Text& text);
    void Quad(const Frame& f, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, const engine::Color& c, float mode);
    void Triangle(const Frame& f, const engine::Vec2 p[3], const engine::Vec2 uv[3],
                  const engine::Color& c);

    ShaderProgram _program;
    GLuint _vao = 0, _vbo = 0, _spriteTex = 0, _glyphTex = 0;
    uint64_t _spriteVersion = 0, _glyphVersion = 0;
    SpriteAtlas _sprites;
    std::unique_ptr<GlyphAtlas> _glyphs;
    std::vector<Vertex> _verts;
    size_t _lastGlyphs = 0, _glyphsThisFrame = 0;
    size_t _lastFallbacks = 0, _fallbacksThisFrame = 0;
};

}  // namespace render
