#pragma once
// One TrueType font file (or one face of a collection) read through stb_truetype: glyph
// lookup, metrics, coverage bitmaps and distance fields. GL-free, so layout can be tested without a
// window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

/// Metrics of one glyph at one pixel height (pixels, y up from the baseline).
struct GlyphMetrics {
    int glyph = 0;       // index in the font; 0 = the font has no such character
    float advance = 0;   // pen advance
    int x0 = 0, y0 = 0;  // bitmap box relative to the pen (y up)
    int x1 = 0, y1 = 0;
};

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Reads a .ttf/.ttc file and opens face `index`; false (and logged) when unreadable.
    bool Load(const std::string& path, int index = 0);
    /// Whether a face is open.
    bool loaded() const { return _loaded; }
    const std::string& path() const { return _path; }

    /// Glyph index of a Unicode code point (0 when the font lacks it).
    int FindGlyph(uint32_t codepoint) const;
    /// Metrics of a glyph at a pixel height (the em-box ascent-to-descent height).
    GlyphMetrics Metrics(int glyph, float pixelHeight) const;
    /// Ascent and descent (descent negative) and line gap at a pixel height.
    void VerticalMetrics(float pixelHeight, float& ascent, float& descent, float& lineGap) const;
    /// Renders a glyph's 8-bit coverage (w x h, rows top to bottom) for Metrics' box.
    void Rasterize(int glyph, float pixelHeight, const GlyphMetrics& m,
                   std::vector<uint8_t>& out) const;

    /// A glyph's signed distance field at a pixel height: `padding` pixels of margin around
    /// its box, 128 on the outline, `perPixel` steps per pixel of distance (more inside).
    /// `box` is the box with the margin, relative to the pen (pixels, y up); rows top to
    /// bottom. False (and nothing written) for an empty glyph. Taken from the glyph's coverage
    /// drawn kSdfOversample times finer (a few hundredths of a millisecond a glyph).
    bool RasterizeSdf(int glyph, float pixelHeight, int padding, float perPixel,
                      std::vector<uint8_t>& out, GlyphMetrics& box) const;
    /// The same field measured exactly from the outline, texel by texel (about ten times slower;
    /// the reference the fast field is held to).
    bool RasterizeSdfFromOutline(int glyph, float pixelHeight, int padding, float perPixel,
                                 std::vector<uint8_t>& out, GlyphMetrics& box) const;
    /// How many times finer than the field RasterizeSdf draws the coverage (odd, so texel
    /// centres fall on pixel centres).
    static constexpr int kSdfOversample = 3;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::vector<unsigned char> _data;
    std::string _path;
    bool _loaded = false;
};

}  // namespace render
