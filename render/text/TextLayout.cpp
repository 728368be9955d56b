/*
 * Turns styled text runs into positioned glyph quads in four passes: decode the text into items
 * with scaled advances, cut each logical line into visual lines, measure those lines, then place
 * quads from the top line down. Widths and heights must be final before placement, because
 * alignment needs them. The scaled variant runs this whole layout repeatedly with larger font
 * sizes and keeps a result that fits. Nothing is kept between calls except the glyphs the caller's
 * atlas gains along the way.
 */
#include "render/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// One character waiting to be placed. `run` indexes the caller's runs, so size, colour and style
// are read from there at the end, and wrapping can move items without losing them.
struct Item {
    uint32_t cp;
    int run;
    float advance;  // local units
};

bool IsSpace(uint32_t c) {
    // The no-break space 0x00A0 is left out, so it is neither a break point by itself nor trimmed
    // at a line end.
    return c == ' ' || c == '\t' || c == 0x3000;
}
// CJK ideographs, kana, fullwidth forms and CJK punctuation: a line may break on either side.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
// Closing punctuation that must not start a line.
bool NoLineStart(uint32_t c) {
    // The fullwidth marks here also count as CJK, so without this veto a line could break right
    // before them. A forced cut, made when a line has no break point, ignores the veto.
    switch (c) {
        case 0xFF0C:
        case 0x3002:
        case 0xFF01:
        case 0xFF1F:
        case 0x3001:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF09:
        case 0x300D:
        case 0x300F:
        case ',':
        case '.':
        case '!':
        case '?':
        case ')':
        case ':':
        case ';':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<uint32_t> TextLayout::DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    // Each pass of the loop consumes at least one byte and adds one code point, so the byte count
    // is an upper bound.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte announces, or -1 for a byte that
        // cannot lead.
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For E4 B8 AD, n is 2 and the mask 0x0F, so
        // cp goes 0x4, 0x138, 0x4E2D.
        uint32_t cp = n == 0 ? b : b & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so a valid character that follows a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

TextLayoutResult TextLayout::Layout(const std::vector<engine::TextRun>& runs, float baseSize,
                                    engine::TextAlignment alignment, engine::Vec2 rectSize,
                                    float pixelsPerUnit, GlyphAtlas& atlas, bool wrap) {
    // An unusable pixelsPerUnit, NaN included, returns this as it stands: no quads, zero lines and
    // zero size.
    TextLayoutResult result;
    // The layout is the same at every screen scale; a label scaled away draws nothing.
    if (!(pixelsPerUnit > 1e-4f) || !std::isfinite(pixelsPerUnit)) return result;

    // Logical lines (explicit breaks), each a list of characters.
    int lastLine = 0;
    for (const auto& r : runs) lastLine = std::max(lastLine, r.line);
    // There is at least one logical line even without runs, so an empty label still measures one
    // line at baseSize.
    std::vector<std::vector<Item>> logical(static_cast<size_t>(lastLine) + 1);
    for (int ri = 0; ri < static_cast<int>(runs.size()); ++ri) {
        const auto& r = runs[ri];
        const float scale = r.fontSize / static_cast<float>(GlyphAtlas::kRasterSize);
        for (uint32_t cp : DecodeUtf8(r.text)) {
            // Control characters are dropped, a newline included: explicit breaks come only from
            // the run's line number.
            if (cp < 0x20 && cp != '\t') continue;
            const AtlasGlyph& g = atlas.Get(cp);
            logical[r.line].push_back({cp, ri, g.advance * scale});
        }
    }

    // Visual lines after wrapping.
    std::vector<std::vector<Item>> lines;
    const float maxWidth = rectSize.x;
    for (auto& line : logical) {
        if (!wrap || maxWidth <= 0) {
            lines.push_back(std::move(line));
            continue;
        }
        size_t start = 0;
        while (true) {
            float w = 0;
            size_t i = start, lastBreak = 0;  // break before lastBreak (0 = none yet)
            for (; i < line.size(); ++i) {
                // The break is recorded before the width test, so the character that overflows can
                // itself start the next line.
                if (i > start &&
                    (IsSpace(line[i].cp) || IsCjk(line[i].cp) || IsCjk(line[i - 1].cp)) &&
                    !NoLineStart(line[i].cp))
                    lastBreak = i;
                // Spaces may hang past the edge, and i > start keeps at least one character per
                // line, so the loop always advances. With advances of 10 and a width of 35, "ab
                // cd" overflows at 'c' and is cut at the space, giving "ab" and "cd".
                if (w + line[i].advance > maxWidth + 1e-3f && i > start && !IsSpace(line[i].cp))
                    break;
                w += line[i].advance;
            }
            if (i >= line.size()) {
                // An empty logical line also ends here and stays as a blank visual line. Trailing
                // spaces are not trimmed from this last piece and count in its width.
                lines.emplace_back(line.begin() + static_cast<long>(start), line.end());
                break;
            }
            // Without a break point the word is split at the character that overflowed.
            size_t cut = lastBreak > start ? lastBreak : i;
            std::vector<Item> part(line.begin() + static_cast<long>(start),
                                   line.begin() + static_cast<long>(cut));
            while (!part.empty() && IsSpace(part.back().cp)) part.pop_back();
            lines.push_back(std::move(part));
            start = cut;
            while (start < line.size() && IsSpace(line[start].cp)) ++start;
            if (start >= line.size()) break;
        }
    }

    // Line heights (the tallest run on each line; an empty line keeps the label's size).
    struct LineInfo {
        float width = 0, ascent = 0, height = 0;
    };
    std::vector<LineInfo> info(lines.size());
    float total = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        float maxSize = lines[l].empty() ? baseSize : 0;
        for (const auto& it : lines[l]) {
            maxSize = std::max(maxSize, runs[it.run].fontSize);
            info[l].width += it.advance;
        }
        float asc, desc, lh;
        atlas.LineMetrics(maxSize, asc, desc, lh);
        info[l].ascent = asc;
        info[l].height = lh;
        total += info[l].height;
        result.width = std::max(result.width, info[l].width);
    }
    result.height = total;
    result.lineCount = static_cast<int>(lines.size());

    // The value is read as row * 3 + column: 5 gives column 2 and row 1, middle right.
    const int col = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
    // y points up, so this is the block's upper edge. A block of 40 centred in a height of 100
    // starts at 70 and ends at 30.
    float top = row == 0 ? rectSize.y : row == 1 ? (rectSize.y + total) * 0.5f : total;
    for (size_t l = 0; l < lines.size(); ++l) {
        const float baseline = top - info[l].ascent;
        float x = col == 0   ? 0
                  : col == 1 ? (rectSize.x - info[l].width) * 0.5f
                             : rectSize.x - info[l].width;
        for (const auto& it : lines[l]) {
            const auto& r = runs[it.run];
            const AtlasGlyph g = atlas.Get(it.cp);
            if (g.fallback) ++result.fallbackGlyphs;
            const float s = r.fontSize / static_cast<float>(GlyphAtlas::kRasterSize);
            // Glyphs without ink, such as a space, add no quad but still move the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                GlyphQuad q;
                q.x0 = x + static_cast<float>(g.x0) * s;
                q.x1 = x + static_cast<float>(g.x1) * s;
                q.y0 = baseline + static_cast<float>(g.y0) * s;
                q.y1 = baseline + static_cast<float>(g.y1) * s;
                q.pad = static_cast<float>(GlyphAtlas::kSpread) * s;
                q.em = r.fontSize;
                q.tx0 = g.tx;
                q.ty0 = g.ty;
                // The field has its margin on both sides: ink 12 texels wide spans 22.
                q.tx1 = g.tx + (g.x1 - g.x0) + 2 * GlyphAtlas::kSpread;
                q.ty1 = g.ty + (g.y1 - g.y0) + 2 * GlyphAtlas::kSpread;
                q.color = r.color;
                q.codepoint = it.cp;
                q.line = static_cast<int>(l);
                q.italic = r.italic;
                q.bold = r.bold;
                result.quads.push_back(q);
            }
            x += it.advance;
        }
        top -= info[l].height;
    }
    return result;
}

TextLayoutResult TextLayout::LayoutScaled(const std::vector<engine::TextRun>& runs, float baseSize,
                                          engine::TextAlignment alignment, engine::Vec2 rectSize,
                                          float pixelsPerUnit, GlyphAtlas& atlas, float sizeScale,
                                          bool wrap, float* appliedScale) {
    if (appliedScale) *appliedScale = 1;
    // Written as a negated comparison so that NaN also takes the unscaled path.
    if (!(sizeScale > 1.001f) || !std::isfinite(sizeScale))
        return Layout(runs, baseSize, alignment, rectSize, pixelsPerUnit, atlas, wrap);
    sizeScale = std::min(sizeScale, 4.f);
    // Scales a copy of the runs, and baseSize with them so blank lines grow too. The rectangle
    // stays the same, so larger text wraps earlier.
    auto at = [&](float k) {
        std::vector<engine::TextRun> scaled = runs;
        for (auto& r : scaled) r.fontSize *= k;
        return Layout(scaled, baseSize * k, alignment, rectSize, pixelsPerUnit, atlas, wrap);
    };
    TextLayoutResult natural =
        Layout(runs, baseSize, alignment, rectSize, pixelsPerUnit, atlas, wrap);
    // Room: the rectangle, or what the text took at its own size where that was more; a label
    // without a rectangle (one standing in the scene) has room all round.
    constexpr float kUnbounded = 1e30f;
    // Taking the natural extent into account means the unscaled layout always fits, which the
    // search below relies on for its lower bound.
    const float roomW = rectSize.x > 0 ? std::max(rectSize.x, natural.width) + 1e-3f : kUnbounded;
    const float roomH = rectSize.y > 0 ? std::max(rectSize.y, natural.height) + 1e-3f : kUnbounded;
    auto fits = [&](const TextLayoutResult& r) { return r.width <= roomW && r.height <= roomH; };
    TextLayoutResult best = at(sizeScale);
    float used = sizeScale;
    if (!fits(best)) {
        // The largest factor between 1 and sizeScale that fits, to about 1 %.
        float lo = 1, hi = sizeScale;
        best = std::move(natural);
        used = 1;
        // Bisection in which `best` and `used` always belong to `lo`, the largest factor seen to
        // fit. Each step is a full layout, hence the cap of seven.
        for (int i = 0; i < 7 && hi - lo > 0.01f; ++i) {
            const float mid = 0.5f * (lo + hi);
            TextLayoutResult r = at(mid);
            if (fits(r)) {
                lo = mid;
                best = std::move(r);
                used = mid;
            } else {
                hi = mid;
            }
        }
    }
    if (appliedScale) *appliedScale = used;
    return best;
}

}  // namespace render
