#include "render/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

struct Item {
    uint32_t cp;
    int run;
    float advance;  // local units
};

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}
// CJK ideographs, kana, fullwidth forms and CJK punctuation: a line may break on either side.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
// Closing punctuation that must not start a line.
bool NoLineStart(uint32_t c) {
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
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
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
    TextLayoutResult result;
    if (!(pixelsPerUnit > 1e-4f) || !std::isfinite(pixelsPerUnit)) return result;
    const float ppu = pixelsPerUnit;

    // Logical lines (explicit breaks), each a list of characters.
    int lastLine = 0;
    for (const auto& r : runs) lastLine = std::max(lastLine, r.line);
    std::vector<std::vector<Item>> logical(static_cast<size_t>(lastLine) + 1);
    for (int ri = 0; ri < static_cast<int>(runs.size()); ++ri) {
        const auto& r = runs[ri];
        const float px = r.fontSize * ppu;
        for (uint32_t cp : DecodeUtf8(r.text)) {
            if (cp < 0x20 && cp != '\t') continue;
            const AtlasGlyph& g = atlas.Get(cp, px);
            const float scale = px / static_cast<float>(GlyphAtlas::RasterSize(px));
            logical[r.line].push_back({cp, ri, g.advance * scale / ppu});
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
                if (i > start &&
                    (IsSpace(line[i].cp) || IsCjk(line[i].cp) || IsCjk(line[i - 1].cp)) &&
                    !NoLineStart(line[i].cp))
                    lastBreak = i;
                if (w + line[i].advance > maxWidth + 1e-3f && i > start && !IsSpace(line[i].cp))
                    break;
                w += line[i].advance;
            }
            if (i >= line.size()) {
                lines.emplace_back(line.begin() + static_cast<long>(start), line.end());
                break;
            }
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
        atlas.LineMetrics(maxSize * ppu, asc, desc, lh);
        info[l].ascent = asc / ppu;
        info[l].height = lh / ppu;
        total += info[l].height;
        result.width = std::max(result.width, info[l].width);
    }
    result.height = total;
    result.lineCount = static_cast<int>(lines.size());

    const int col = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
    float top = row == 0 ? rectSize.y : row == 1 ? (rectSize.y + total) * 0.5f : total;
    for (size_t l = 0; l < lines.size(); ++l) {
        const float baseline = top - info[l].ascent;
        float x = col == 0   ? 0
                  : col == 1 ? (rectSize.x - info[l].width) * 0.5f
                             : rectSize.x - info[l].width;
        for (const auto& it : lines[l]) {
            const auto& r = runs[it.run];
            const float px = r.fontSize * ppu;
            const AtlasGlyph g = atlas.Get(it.cp, px);
            if (g.fallback) ++result.fallbackGlyphs;
            const float s = px / static_cast<float>(GlyphAtlas::RasterSize(px)) / ppu;
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                GlyphQuad q;
                q.x0 = x + g.x0 * s;
                q.x1 = x + g.x1 * s;
                q.y0 = baseline + g.y0 * s;
                q.y1 = baseline + g.y1 * s;
                q.tx0 = g.tx;
                q.ty0 = g.ty;
                q.tx1 = g.tx + (g.x1 - g.x0);
                q.ty1 = g.ty + (g.y1 - g.y0);
                q.color = r.color;
                q.codepoint = it.cp;
                q.line = static_cast<int>(l);
                q.italic = r.italic;
                result.quads.push_back(q);
                if (r.bold) {  // a second copy one pixel over reads as bold
                    q.x0 += 1 / ppu;
                    q.x1 += 1 / ppu;
                    result.quads.push_back(q);
                }
            }
            x += it.advance;
        }
        top -= info[l].height;
    }
    return result;
}

}  // namespace render
