#pragma once
// Lays out a label's styled runs (engine::Text::Parse) inside its rectangle: explicit line
// breaks, word wrap at the rectangle's width (at spaces, and between any two CJK characters),
// alignment, per-run size and colour. Positions come out in the label's local units with the
// origin at the rectangle's bottom-left corner; glyphs are rasterised at the on-screen pixel
// size so text stays crisp at every canvas scale.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Text.h"
#include "render/text/GlyphAtlas.h"

namespace render {

/// One glyph to draw: its box in local units and its atlas texels.
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;  // texels, origin top left
    engine::Color color;
    uint32_t codepoint = 0;
    int line = 0;  // visual line after wrapping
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
    /// Decodes UTF-8; malformed bytes become U+FFFD.
    static std::vector<uint32_t> DecodeUtf8(std::string_view text);
};

}  // namespace render
