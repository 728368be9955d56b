/*
 * Turns code points into distance-field glyphs packed in one 8-bit texture image, rasterising each
 * on first request and caching it. Get picks a font, asks it for the field, has Place find room
 * and copies the rows into _pixels. Place fills shelves from left to right, growing the image when
 * it is full and clearing it once it may not grow further. _version changes whenever the image
 * does, _generation only when a clearing makes earlier positions invalid.
 */
#include "render/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/InstallPaths.h"
#include "engine/Log.h"

namespace render {

namespace {
// At this height Place clears the atlas instead of doubling it again.
constexpr int kMaxHeight = 4096;
// Blank texels kept between neighbouring glyphs and before the right and bottom edges.
constexpr int kPad = 1;
}  // namespace

GlyphAtlas::GlyphAtlas(std::string primaryPath, int primaryIndex, std::string fallbackPath,
                       int fallbackIndex)
    : _fallbackPath(std::move(fallbackPath)), _fallbackIndex(fallbackIndex) {
    if (!_primary.Load(primaryPath, primaryIndex) && !_fallbackPath.empty()) {
        _primary.Load(_fallbackPath, _fallbackIndex);
        // The fallback now serves as the primary; an empty path stops Get from loading the same
        // file again.
        _fallbackPath.clear();
    }
    if (!_primary.loaded()) engine::Log::Error("no font could be read; labels draw no text");
    _pixels.assign(static_cast<size_t>(_width) * _height, 0);
}

std::string GlyphAtlas::SubsetFontPath(std::string& tried) {
    std::vector<std::filesystem::path> paths;
#ifdef ORBIT_FONT_SUBSET
    const std::filesystem::path found =
        engine::InstallPaths::Find("fonts/orbit-font.ttf", ORBIT_FONT_SUBSET, paths);
#else
    const std::filesystem::path found =
        engine::InstallPaths::Find("fonts/orbit-font.ttf", {}, paths);
#endif
    tried = engine::InstallPaths::Join(paths);
    return found.string();
}

std::string GlyphAtlas::FullFontPath() {
#ifdef ORBIT_FONT_FILE
    return ORBIT_FONT_FILE;
#else
    return {};
#endif
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::CreateDefault() {
    const std::string full = FullFontPath();
    std::string tried;
    const std::string subset = SubsetFontPath(tried);
    if (!subset.empty()) return std::make_unique<GlyphAtlas>(subset, 0, full, 0);
    engine::Log::Warn("font: the game's font is missing (tried " + tried +
                      "); using the full font " + full + "; reinstall the game to restore it");
    return std::make_unique<GlyphAtlas>(full, 0);
}

void GlyphAtlas::LineMetrics(float pixelSize, float& ascent, float& descent, float& lineHeight) {
    float gap = 0;
    _primary.VerticalMetrics(pixelSize, ascent, descent, gap);
    // Descent is negative, so subtracting it adds: 32 - (-8) + 0 gives 40. Only the primary font
    // counts, so fallback glyphs do not change line spacing.
    lineHeight = ascent - descent + gap;
}

// Returns the cached glyph or builds it. A later call may clear the atlas, so a returned reference
// must not be kept across calls.
const AtlasGlyph& GlyphAtlas::Get(uint32_t codepoint) {
    auto it = _glyphs.find(codepoint);
    if (it != _glyphs.end()) return it->second;

    constexpr float size = static_cast<float>(kRasterSize);
    const FontFace* face = &_primary;
    // Undecodable text (U+FFFD) shows as '?' like any character no font has.
    int glyph = codepoint == 0xFFFD ? 0 : _primary.FindGlyph(codepoint);
    bool fallback = false;
    // Blanks skip the fallback search and the '?', as a missing one only needs an advance.
    const bool blank = codepoint == ' ' || codepoint == 0x3000 || codepoint == '\t';
    if (glyph == 0 && !blank) {
        if (!_fallbackTried && !_fallbackPath.empty()) {
            // Set before loading, so an unreadable fallback is tried and logged just once.
            _fallbackTried = true;
            _fallback.Load(_fallbackPath, _fallbackIndex);
        }
        glyph = codepoint == 0xFFFD ? 0 : _fallback.FindGlyph(codepoint);
        if (glyph != 0) {
            face = &_fallback;
        } else {
            // The index belongs to the primary font, so face must stay on it.
            glyph = _primary.FindGlyph('?');
        }
        fallback = true;
    }
    AtlasGlyph g;
    g.fallback = fallback;
    GlyphMetrics m = face->Metrics(glyph, size);
    // The ideographic space is a full em-like square wide, the others 0.3 of the raster size.
    if (blank && glyph == 0) m.advance = size * (codepoint == 0x3000 ? 1.f : 0.3f);
    g.advance = m.advance;
    std::vector<uint8_t> field;
    GlyphMetrics box;
    if (glyph != 0 && face->RasterizeSdf(glyph, size, kSpread, kStepsPerTexel, field, box)) {
        const int w = box.x1 - box.x0, h = box.y1 - box.y0;
        int x = 0, y = 0;
        if (w > 2 * kSpread && h > 2 * kSpread && Place(w, h, x, y)) {
            for (int row = 0; row < h; ++row)
                std::copy_n(&field[static_cast<size_t>(row) * static_cast<size_t>(w)], w,
                            &_pixels[static_cast<size_t>(y + row) * static_cast<size_t>(_width) +
                                     static_cast<size_t>(x)]);
            // The stored box is the ink alone, while tx and ty point at the corner of the margin,
            // kSpread texels further out.
            g.x0 = box.x0 + kSpread, g.x1 = box.x1 - kSpread;
            g.y0 = box.y0 + kSpread, g.y1 = box.y1 - kSpread;
            g.tx = x, g.ty = y;
            ++_version;
        }
    }
    // Inserted only after Place, which may empty _glyphs. Glyphs without an image are cached too,
    // with their advance.
    return _glyphs.emplace(codepoint, g).first->second;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    // Wider than an empty shelf: without this check the loop would open new shelves for ever.
    if (w + 2 * kPad > _width) return false;
    for (;;) {
        if (_shelfX + w + kPad > _width) {
            // A shelf at y 1 whose tallest glyph is 40 puts the next one at y 42.
            _shelfY += _shelfH + kPad;
            _shelfX = kPad;
            _shelfH = 0;
        }
        if (_shelfY + h + kPad <= _height) break;
        if (_height >= kMaxHeight) {
            // Full at the largest size: start over; glyphs still shown are rasterised again.
            engine::Log::Warn("glyph atlas is full; it is cleared and refilled");
            _glyphs.clear();
            std::fill(_pixels.begin(), _pixels.end(), 0);
            _shelfX = _shelfY = kPad;
            _shelfH = 0;
            ++_version;
            ++_generation;
            continue;
        }
        Grow();
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + kPad;
    _shelfH = std::max(_shelfH, h);
    return true;
}

void GlyphAtlas::Grow() {
    // The width stays fixed, so the new zeroed rows go at the end and placed glyphs keep their
    // texel positions.
    _height *= 2;
    _pixels.resize(static_cast<size_t>(_width) * _height, 0);
    ++_version;
}

}  // namespace render
