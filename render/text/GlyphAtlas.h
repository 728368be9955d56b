#pragma once
// Glyph distance fields packed into one 8-bit atlas: every glyph is rasterised once, at one
// size (kRasterSize), on first use, and the shader draws it sharp at any scale, with an outline
// and a shadow taken from the same field. The atlas grows on demand. A character the game's
// font subset lacks is looked up in the full font, and one no font has shows as '?', so a
// label never draws the empty box of a missing glyph.
// GL-free: the renderer uploads pixels() whenever version() changes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/text/FontFace.h"

namespace render {

/// A glyph in the atlas at kRasterSize: its ink box relative to the pen (pixels, y up) and the
/// top-left texel of its field, which has kSpread texels of margin around the ink box.
struct AtlasGlyph {
    float advance = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int tx = 0, ty = 0;     // top-left texel of the field (margin included)
    bool fallback = false;  // shown by the full font or as '?'
};

class GlyphAtlas {
public:
    /// An atlas over a primary font and an optional fallback font loaded on first need.
    explicit GlyphAtlas(std::string primaryPath, int primaryIndex = 0,
                        std::string fallbackPath = {}, int fallbackIndex = 0);
    /// The game's font: the build's subset when present, else the full font (logged).
    static std::unique_ptr<GlyphAtlas> CreateDefault();
    /// The game's subset font: the installed copy beside the program, else the build's; empty
    /// (with `tried` naming the paths looked at) when neither is there.
    static std::string SubsetFontPath(std::string& tried);
    /// The full font texts outside the subset fall back to (a system font).
    static std::string FullFontPath();

    /// Whether any font could be read (without one every glyph is an empty advance).
    bool hasFont() const { return _primary.loaded(); }
    /// Em height in pixels every glyph's field is rasterised at.
    static constexpr int kRasterSize = 32;
    /// Margin of a field around the ink box and the farthest distance it holds, in its texels.
    static constexpr int kSpread = 5;
    /// Field value steps per texel of distance (128 on the outline, more inside).
    static constexpr float kStepsPerTexel = 127.f / kSpread;

    /// The glyph for a code point (its field is rasterised on first use).
    const AtlasGlyph& Get(uint32_t codepoint);
    /// Ascent, descent (negative) and line height at a pixel size.
    void LineMetrics(float pixelSize, float& ascent, float& descent, float& lineHeight);

    int width() const { return _width; }
    int height() const { return _height; }
    /// Bytes per texel of pixels().
    static constexpr int bytesPerTexel() { return 1; }
    /// Distance fields, width x height, rows top to bottom.
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    /// Changes whenever pixels change (new glyphs, growth).
    uint64_t version() const { return _version; }
    /// Changes when the atlas was full and started over: texels found before are stale.
    uint64_t generation() const { return _generation; }
    /// Number of glyphs looked up so far (each rasterised once).
    size_t glyphCount() const { return _glyphs.size(); }

private:
    bool Place(int w, int h, int& x, int& y);
    void Grow();

    FontFace _primary;
    FontFace _fallback;
    std::string _fallbackPath;
    int _fallbackIndex = 0;
    bool _fallbackTried = false;
    std::unordered_map<uint32_t, AtlasGlyph> _glyphs;
    std::vector<uint8_t> _pixels;
    int _width = 1024, _height = 256;
    int _shelfX = 1, _shelfY = 1, _shelfH = 0;
    uint64_t _version = 1;
    uint64_t _generation = 1;
};

}  // namespace render
