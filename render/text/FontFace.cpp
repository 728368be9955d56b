/*
 * Opens one font face with stb_truetype and answers glyph lookups, metrics, coverage bitmaps and
 * signed distance fields for it. Load has to succeed first; until then the queries return zeros or
 * estimates and the rasterisers produce no ink. They read the font bytes in _data through the stb
 * state in _impl, which change only in Load. Scale is worked out from the pixel height on every
 * call, so sizes can be mixed freely. Boxes are flipped from stb's y down to y up, while bitmap
 * rows stay top to bottom.
 */
#include "render/text/FontFace.h"

#include <algorithm>

#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/FileBytes.h"
#include "engine/Log.h"
#include "render/text/DistanceField.h"

namespace render {

// Keeps stb's type out of the header. The fontinfo holds a raw pointer into _data, so those bytes
// must stay in place while a face is open.
struct FontFace::Impl {
    stbtt_fontinfo info{};
};

FontFace::FontFace() : _impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can only delete Impl where the type is complete.
FontFace::~FontFace() = default;

bool FontFace::Load(const std::string& path, int index) {
    // Closed first, so a failed load leaves no face open even if an earlier one succeeded.
    _loaded = false;
    const std::optional<std::string> bytes = engine::FileBytes::Read(path);
    if (!bytes) {
        engine::Log::Warn("font " + path + " cannot be read; text falls back to another font");
        return false;
    }
    _data.assign(bytes->begin(), bytes->end());
    // Negative when the file has no face of this index; a single-face file accepts only index 0.
    const int offset = stbtt_GetFontOffsetForIndex(_data.data(), index);
    if (offset < 0 || !stbtt_InitFont(&_impl->info, _data.data(), offset)) {
        engine::Log::Warn(
            engine::Format("font %s has no readable face %d; it is not used", path.c_str(), index));
        _data.clear();
        return false;
    }
    _path = path;
    _loaded = true;
    return true;
}

int FontFace::FindGlyph(uint32_t codepoint) const {
    if (!_loaded) return 0;
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
}

GlyphMetrics FontFace::Metrics(int glyph, float pixelHeight) const {
    GlyphMetrics m;
    if (!_loaded) return m;
    m.glyph = glyph;
    const float scale = stbtt_ScaleForPixelHeight(&_impl->info, pixelHeight);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &adv, &lsb);
    m.advance = static_cast<float>(adv) * scale;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&_impl->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    // stb's box is y down; keep it y up like the rest of the UI.
    m.x0 = x0;
    m.x1 = x1;
    // Negating swaps top and bottom: stb's -20..5 becomes -5..20, so y0 stays the lower edge.
    m.y0 = -y1;
    m.y1 = -y0;
    return m;
}

void FontFace::VerticalMetrics(float pixelHeight, float& ascent, float& descent,
                               float& lineGap) const {
    // Estimates that remain when no face is open: at 40 pixels, 32 up, -8 down and no gap.
    ascent = pixelHeight * 0.8f;
    descent = -pixelHeight * 0.2f;
    lineGap = 0;
    if (!_loaded) return;
    int a, d, g;
    stbtt_GetFontVMetrics(&_impl->info, &a, &d, &g);
    const float scale = stbtt_ScaleForPixelHeight(&_impl->info, pixelHeight);
    ascent = static_cast<float>(a) * scale;
    descent = static_cast<float>(d) * scale;
    lineGap = static_cast<float>(g) * scale;
}

void FontFace::Rasterize(int glyph, float pixelHeight, const GlyphMetrics& m,
                         std::vector<uint8_t>& out) const {
    const int w = m.x1 - m.x0, h = m.y1 - m.y0;
    // Sized and zeroed even when nothing gets drawn; a negative side counts as zero.
    out.assign(static_cast<size_t>(std::max(0, w) * std::max(0, h)), 0);
    if (!_loaded || w <= 0 || h <= 0) return;
    const float scale = stbtt_ScaleForPixelHeight(&_impl->info, pixelHeight);
    stbtt_MakeGlyphBitmap(&_impl->info, out.data(), w, h, w, scale, scale, glyph);
}

bool FontFace::RasterizeSdfFromOutline(int glyph, float pixelHeight, int padding, float perPixel,
                                       std::vector<uint8_t>& out, GlyphMetrics& box) const {
    out.clear();
    if (!_loaded || glyph == 0) return false;
    const float scale = stbtt_ScaleForPixelHeight(&_impl->info, pixelHeight);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&_impl->info, scale, glyph, padding, 128, perPixel, &w, &h, &xoff, &yoff);
    if (!sdf) return false;
    if (w > 0 && h > 0) out.assign(sdf, sdf + static_cast<size_t>(w) * static_cast<size_t>(h));
    // stb allocated the field, so it is copied out above and released here on every path.
    stbtt_FreeSDF(sdf, nullptr);
    if (out.empty()) return false;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &adv, &lsb);
    box.glyph = glyph;
    box.advance = static_cast<float>(adv) * scale;
    // stb's offsets are y down from the pen to the top-left texel.
    box.x0 = xoff;
    box.x1 = xoff + w;
    // With yoff -24 and h 30 the box runs from y0 = -6 to y1 = 24.
    box.y1 = -yoff;
    box.y0 = -(yoff + h);
    return true;
}

bool FontFace::RasterizeSdf(int glyph, float pixelHeight, int padding, float perPixel,
                            std::vector<uint8_t>& out, GlyphMetrics& box) const {
    out.clear();
    if (!_loaded || glyph == 0) return false;
    const float scale = stbtt_ScaleForPixelHeight(&_impl->info, pixelHeight);
    if (scale == 0) return false;
    // The same box as the outline's field: the ink box grown by the margin.
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&_impl->info, glyph, scale, scale, 0.f, 0.f, &ix0, &iy0, &ix1,
                                    &iy1);
    // A glyph without ink, such as a space, has no outline to measure distance from; box keeps the
    // caller's values.
    if (ix0 == ix1 || iy0 == iy1) return false;
    // A 10 by 12 ink box with padding 4 becomes 18 by 20 texels, drawn below on 54 by 60 fine
    // pixels.
    ix0 -= padding, iy0 -= padding, ix1 += padding, iy1 += padding;
    const int w = ix1 - ix0, h = iy1 - iy0;
    constexpr int f = kSdfOversample;
    // Fine pixel (u, v) covers [ix0 * f + u, +1) x [iy0 * f + v, +1) of the glyph drawn f times
    // larger, so texel (i, j)'s centre is fine pixel (i * f + f / 2, j * f + f / 2)'s centre.
    std::vector<uint8_t> coverage(static_cast<size_t>(w * f) * static_cast<size_t>(h * f), 0);
    stbtt_vertex* verts = nullptr;
    const int count = stbtt_GetGlyphShape(&_impl->info, glyph, &verts);
    if (count > 0) {
        stbtt__bitmap bitmap{w * f, h * f, w * f, coverage.data()};
        // Scale and origin are both multiplied by f, which keeps the fine grid aligned with the
        // texel box. The flatness of 0.35 is in fine pixels, and the 1 flips the y-up outline into
        // rows running downwards.
        stbtt_Rasterize(&bitmap, 0.35f, verts, count, scale * f, scale * f, 0.f, 0.f, ix0 * f,
                        iy0 * f, 1, _impl->info.userdata);
    }
    stbtt_FreeShape(&_impl->info, verts);
    // perPixel goes in unscaled, since FromCoverage divides it by the factor itself.
    DistanceField::FromCoverage(coverage.data(), f, w, h, 128, perPixel, out);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &adv, &lsb);
    box.glyph = glyph;
    box.advance = static_cast<float>(adv) * scale;
    box.x0 = ix0;
    box.x1 = ix1;
    box.y1 = -iy0;
    box.y0 = -iy1;
    return true;
}

}  // namespace render
