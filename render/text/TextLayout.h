#pragma once
// Lays out a label's styled runs (engine::Text::Parse) inside its rectangle: explicit line
// breaks, word wrap at the rectangle's width (at spaces, and between any two CJK characters),
// alignment, per-run size and colour. Positions come out in the label's local units with the
// origin at the rectangle's bottom-left corner. Glyphs are distance fields of one size, so the
// layout in local units is the same at every screen scale. LayoutScaled grows every run by a
// factor (the text size setting) and shrinks the result back where it would no longer fit.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Text.h"
#include "render/text/GlyphAtlas.h"

namespace render {

/// One glyph to draw: its ink box in local units and its field's atlas texels; the field
/// reaches `pad` local units beyond the ink box on every side.
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float pad = 0;
    float em = 0;                            // the run's font size, local units
    int tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;  // texels of the field, origin top left
    bool bold = false;                       // drawn a little thicker
    engine::Color color;
    uint32_t codepoint = 0;
    int line = 0;         // visual line after wrapping
    bool italic = false;  // drawn slanted
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    int lineCount = 0;
    float width = 0, height = 0;  // extent of the text block in local units
    int fallbackGlyphs = 0;       // characters shown by the fallback font or as '?'
};

class TextLayout {
public:
    /// Lays out `runs` in a `rectSize` rectangle (local units); `pixelsPerUnit` is the
    /// label's on-screen scale; `wrap` breaks lines wider than the rectangle.
    static TextLayoutResult Layout(const std::vector<engine::TextRun>& runs, float baseSize,
                                   engine::TextAlignment alignment, engine::Vec2 rectSize,
                                   float pixelsPerUnit, GlyphAtlas& atlas, bool wrap = true);
    /// Lays out like Layout with every size times `sizeScale` (at least 1); where that block
    /// would be wider or taller than both the rectangle and the unscaled block, the sizes step
    /// back down until it fits (a side of 0 or less does not limit). `appliedScale` (optional)
    /// gets the factor used.
    static TextLayoutResult LayoutScaled(const std::vector<engine::TextRun>& runs, float baseSize,
                                         engine::TextAlignment alignment, engine::Vec2 rectSize,
                                         float pixelsPerUnit, GlyphAtlas& atlas, float sizeScale,
                                         bool wrap = true, float* appliedScale = nullptr);
    /// Decodes UTF-8; malformed bytes become U+FFFD.
    static std::vector<uint32_t> DecodeUtf8(std::string_view text);
};

}  // namespace render
