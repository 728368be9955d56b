#pragma once
// Draws the overlay UI: every enabled root overlay canvas by sortingOrder, its widgets in tree
// order (parents below children). Images are sprites from the SpriteAtlas (9-sliced when the
// sprite has a border) with horizontal, vertical and radial fills; labels are laid out by
// TextLayout over the GlyphAtlas's distance fields, once per change of their text, style, size,
// rectangle or the text size setting, and drawn with their outline and shadow (Text::effects).
// Colours come from Graphic::drawColor (button states, canvas group alpha). Everything is
// batched into one vertex buffer drawn in submission order.
//
// World-space canvases (labels on desk parts and rocket mounts, the signboard, the best-flight
// marker) are drawn into the 3D scene by DrawWorld, before the overlay: each canvas stands
// upright facing the camera at its origin's depth, so the meshes in front of it hide it, and its
// size follows the perspective but never drops below a size a phone can read (one seen from far
// farther than it was made for fades out instead of crowding the view). Their labels sit
// on a dark rounded plate so they read over any background. All of them share one draw call;
// canvases behind the camera or off the screen are not laid out.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Text.h"
#include "render/gl/Gl.h"
#include "render/gl/ShaderProgram.h"
#include "render/gl/SpriteAtlas.h"
#include "render/text/GlyphAtlas.h"
#include "render/text/TextLayout.h"

namespace engine {
class Canvas;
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
    /// Creates the buffers and atlas textures; false when GL refuses. The program is built the
    /// first time something is drawn.
    bool Init();
    /// Draws every overlay canvas of the engine over a `width` x `height` framebuffer.
    void Draw(engine::Engine& engine, int width, int height);

    /// Builds the overlay's vertices without drawing them (no GL calls; Draw submits them).
    void CollectOverlay(engine::Engine& engine);
    /// Vertices built by the last CollectOverlay or CollectWorld.
    size_t vertexCount() const { return _verts.size(); }
    /// Those of them drawn flat: panel middles of one colour, read from no texel.
    size_t flatVertexCount() const;

    SpriteAtlas& sprites() { return _sprites; }
    GlyphAtlas& glyphs() { return *_glyphs; }
    /// The sprite atlas texture (particles use its glow sprite).
    GLuint spriteTexture() const { return _spriteTex; }
    /// Uploads the sprite atlas if it changed.
    void SyncSprites();
    /// Builds the UI's programs now if they are not yet (else the first draw builds them);
    /// false when GL refuses them.
    bool BuildPrograms() { return BuildProgram(); }
    /// Starts drawing the mesh pictures (kCell x kCell RGBA) of several mesh ids at once.
    std::function<void(const std::vector<std::string>& meshIds)> startIcons;
    /// The pictures started earlier that are done, as mesh id and pixels; an empty picture
    /// keeps its placeholder.
    std::function<std::vector<std::pair<std::string, std::vector<uint8_t>>>()> finishedIcons;
    /// Once a frame, before anything is drawn: writes the finished icon pictures into the atlas
    /// and starts those that earlier frames showed as placeholders. The frame that first shows
    /// an icon waits for none of this work; its picture replaces the placeholder a few frames
    /// later.
    void PaintPendingIcons();
    /// Glyph quads drawn in the last frame, overlay and world (tests and the demo check text
    /// shows).
    size_t lastGlyphCount() const { return _lastGlyphs + _lastWorldGlyphs; }
    /// Label layouts built so far (a label is laid out again only when it changed).
    size_t layoutsBuilt() const { return _layoutsBuilt; }
    /// Characters of the last frame that the game's font lacked (drawn by a fallback or '?').
    size_t lastFallbackCount() const { return _lastFallbacks + _lastWorldFallbacks; }

    /// One label of a world-space canvas as CollectWorld laid it out.
    struct WorldLabel {
        engine::Text* text = nullptr;
        std::string plain;       // the characters shown, lines joined by '\n'
        engine::Vec2 centre{0};  // the middle of its glyphs, screen pixels from the bottom left
        engine::Vec2 size{0};    // the extent of its glyphs, screen pixels
        float minEmPixels = 0;   // on-screen size of its smallest run
        float depth = 0;         // distance in front of the camera, world units
        size_t glyphs = 0;
    };
    /// Lays out every world-space canvas the main camera sees on a `width` x `height` screen
    /// (no GL calls; DrawWorld draws the result). Far canvases come first.
    const std::vector<WorldLabel>& CollectWorld(engine::Engine& engine, int width, int height);
    /// Draws the world-space canvases into the scene already in the framebuffer, tested
    /// against its depth and blended over it.
    void DrawWorld(engine::Engine& engine, int width, int height);
    /// The smallest on-screen size of a world label's text, pixels, on a `width` x `height`
    /// screen (about 15 CSS pixels on a phone held upright).
    static float MinWorldEmPixels(int width, int height);

private:
    // Clears every level of the sprite texture to transparent (the framebuffer, viewport and
    // clear colour are kept).
    void ClearSpriteTexture();
    // Builds the UI program the first time something is drawn; false (logged once) when GL
    // refuses it.
    bool BuildProgram();
    bool _programTried = false, _programReady = false;
    // What a vertex's triangle is, each drawn by its own program (the sprite drawn small by the
    // sprite program through the atlas's mip levels).
    static constexpr int kModeSprite = 0, kModeGlyph = 1, kModeSpriteSmall = 2, kModeFlat = 3,
                         kModeOutlinedGlyph = 4, kModeSoftGlyph = 5, kModeSoftOutlinedGlyph = 6;
    static constexpr int kPrograms = 7;
    // A sprite's middle piece covering at least this many pixels, with all its texels alike, is
    // drawn flat (no texel read).
    static constexpr float kFlatMinPixels = 1200;
    struct Vertex {
        float x, y, z, u, v;  // z: depth in clip space (0 for the overlay)
        float r, g, b, a;
        float mode;             // one of the kMode values
        float or_, og, ob, oa;  // a glyph's outline colour
        // A glyph's edge, outline width and softness (field units); for a soft glyph, whose
        // softness is all its smoothing, 1 / (2 * softness) instead.
        float edge, outline, soft;
    };
    struct FlatCell {
        bool uniform = false;
        uint8_t rgba[4] = {};
    };
    /// A label's layout, kept while its text, style, size, rectangle and the text size setting
    /// stay the same.
    struct CachedLayout {
        bool built = false;
        std::string text;
        float fontSize = 0;
        engine::Color color;
        bool richText = true;
        engine::TextAlignment alignment{};
        engine::Vec2 rect{0};
        float sizeScale = 1, appliedScale = 1;
        uint64_t generation = 0, usedFrame = 0;
        std::vector<engine::TextRun> runs;
        TextLayoutResult layout;
        mutable std::string plain;  // the characters shown (world labels), filled on first need
        float largest = 0, smallest = 0;  // the runs' font sizes (smallest with visible text)
    };
    const CachedLayout& LayoutOf(engine::Text& text, engine::Vec2 rect);
    /// Forgets the layouts of labels not drawn for a while (once every 120 passes).
    void PruneLayouts();
    struct Frame;  // the mapping of one widget's local rectangle to the screen
    /// Whether the middle piece of `cell`, drawn `w` x `h` local units, is large and of one
    /// colour; then `color` is multiplied by that colour.
    bool FlatMiddle(const Frame& f, const SpriteCell& cell, float w, float h, engine::Color& color);
    void Walk(engine::Transform* t);
    void DrawImage(engine::Image& image);
    void DrawText(engine::Text& text);
    void Quad(const Frame& f, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, const engine::Color& c, float mode, float skew = 0);
    /// A rounded plate (the "rounded" sprite, corners as round as the height allows).
    void Plate(const Frame& f, float x0, float y0, float x1, float y1, const engine::Color& c);
    /// Where a world point lands on screen in the world canvas being walked.
    engine::Vec2 ToScreen(const engine::Vec3& world) const;
    /// The enabled root canvases of both kinds, in one look over the objects.
    void FindRootCanvases(engine::Engine& engine);
    void SyncGlyphs();
    void Submit(int width, int height, bool depthTested);
    void Triangle(const Frame& f, const engine::Vec2 p[3], const engine::Vec2 uv[3],
                  const engine::Color& c, float mode);
    /// Whether a sprite quad `w` x `h` local units over `du` x `dv` texels shows smaller than
    /// its texels (then it is sampled through the mip levels).
    static bool SpriteMinified(const Frame& f, float w, float h, float du, float dv);

    /// Builds the four glyph programs (with and without an outline, sharp and soft).
    bool BuildGlyphPrograms();
    ShaderProgram _sprite, _flat;
    ShaderProgram _glyph[4];                            // plain, outlined, soft, soft outlined
    std::unordered_map<uint64_t, FlatCell> _flatCells;  // by cell, for _flatVersion's atlas
    uint64_t _flatVersion = 0;
    GLuint _vao = 0, _vbo = 0, _spriteTex = 0, _glyphTex = 0, _flatSampler = 0;
    uint64_t _spriteVersion = 0, _glyphVersion = 0;
    int _spriteTexHeight = 0;
    static constexpr int kSpriteLevels = 8;  // 128-texel cells down to 1 texel
    SpriteAtlas _sprites;
    std::unique_ptr<GlyphAtlas> _glyphs;
    std::vector<Vertex> _verts;
    std::unordered_map<const engine::Text*, CachedLayout> _layouts;
    uint64_t _frame = 0;
    size_t _layoutsBuilt = 0;
    size_t _lastGlyphs = 0, _glyphsThisFrame = 0;
    size_t _lastFallbacks = 0, _fallbacksThisFrame = 0;
    size_t _lastWorldGlyphs = 0, _lastWorldFallbacks = 0;

    // The world canvas being walked: world -> canvas units -> screen pixels at depth _z.
    bool _world = false;
    engine::Mat4 _toCanvas{1};
    engine::Vec2 _anchor{0};
    float _canvasPixels = 1, _z = 0, _depth = 0, _worldAlpha = 1;
    std::vector<WorldLabel> _worldLabels;
    std::vector<engine::Canvas*> _overlayRoots, _worldRoots;
    bool _rootsFresh = false;  // the roots were found this frame by DrawWorld
};

}  // namespace render
