// The glyph fields drawn from fine coverage against the fields measured from the outline: the
// outline sits where it did, ink and background are the same texels, and the distance scale the
// text shader reads outlines and shadows from is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "render/text/DistanceField.h"
#include "render/text/FontFace.h"
#include "render/text/GlyphAtlas.h"
#include "render/text/TextLayout.h"

namespace {

using render::DistanceField;
using render::FontFace;
using render::GlyphAtlas;
using render::GlyphMetrics;

constexpr float kSdfSteps = GlyphAtlas::kStepsPerTexel;

// Ink left of a vertical outline at fine x = `edge` (fractional pixels), on a w x h field.
std::vector<uint8_t> SdfHalfPlane(int factor, int w, int h, float edge) {
    const int n = w * factor, m = h * factor;
    std::vector<uint8_t> cov(static_cast<size_t>(n * m));
    for (int v = 0; v < m; ++v)
        for (int u = 0; u < n; ++u) {
            const float c = std::clamp(edge - static_cast<float>(u), 0.f, 1.f);
            cov[static_cast<size_t>(v * n + u)] = static_cast<uint8_t>(std::lround(c * 255.f));
        }
    return cov;
}

TEST(DistanceField, HalfPlaneReadsItsDistanceToTheOutline) {
    constexpr int f = 3, w = 16, h = 6;
    for (float edge : {24.f, 24.4f, 24.75f, 25.5f}) {
        const std::vector<uint8_t> cov = SdfHalfPlane(f, w, h, edge);
        std::vector<uint8_t> field;
        DistanceField::FromCoverage(cov.data(), f, w, h, 128, kSdfSteps, field);
        ASSERT_EQ(field.size(), static_cast<size_t>(w * h));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const float centre = static_cast<float>(i * f + f / 2) + 0.5f;
                const float d = (edge - centre) / f;  // texels, positive in the ink
                const float want = std::clamp(128.f + kSdfSteps * d, 0.f, 255.f);
                EXPECT_NEAR(field[static_cast<size_t>(j * w + i)], want, 0.2f * kSdfSteps)
                    << "edge " << edge << " texel " << i << "," << j;
                if (std::fabs(d) > 0.2f) {
                    EXPECT_EQ(field[static_cast<size_t>(j * w + i)] >= 128, d > 0);
                }
            }
    }
}

TEST(DistanceField, NoInkIsBackgroundEverywhere) {
    constexpr int f = 3, w = 8, h = 8;
    const std::vector<uint8_t> cov(static_cast<size_t>(w * f * h * f), 0);
    std::vector<uint8_t> field;
    DistanceField::FromCoverage(cov.data(), f, w, h, 128, kSdfSteps, field);
    EXPECT_EQ(std::count(field.begin(), field.end(), 0), w * h);
}

const FontFace& SdfFace() {
    static FontFace face;
    if (!face.loaded()) face.Load(ORBIT_FONT_FILE, 0);
    return face;
}

class GlyphFieldMatchesOutline : public ::testing::TestWithParam<std::string> {};

TEST_P(GlyphFieldMatchesOutline, SameOutlineSidesAndScale) {
    const FontFace& face = SdfFace();
    ASSERT_TRUE(face.loaded());
    const uint32_t cp = render::TextLayout::DecodeUtf8(GetParam()).at(0);
    const int glyph = face.FindGlyph(cp);
    ASSERT_NE(glyph, 0) << GetParam();
    constexpr float size = GlyphAtlas::kRasterSize;
    std::vector<uint8_t> exact, fast;
    GlyphMetrics exactBox, fastBox;
    ASSERT_TRUE(
        face.RasterizeSdfFromOutline(glyph, size, GlyphAtlas::kSpread, kSdfSteps, exact, exactBox));
    ASSERT_TRUE(face.RasterizeSdf(glyph, size, GlyphAtlas::kSpread, kSdfSteps, fast, fastBox));
    ASSERT_EQ(fastBox.x0, exactBox.x0);
    ASSERT_EQ(fastBox.x1, exactBox.x1);
    ASSERT_EQ(fastBox.y0, exactBox.y0);
    ASSERT_EQ(fastBox.y1, exactBox.y1);
    EXPECT_FLOAT_EQ(fastBox.advance, exactBox.advance);
    const int w = exactBox.x1 - exactBox.x0, h = exactBox.y1 - exactBox.y0;
    ASSERT_EQ(fast.size(), exact.size());
    auto at = [w](const std::vector<uint8_t>& f, int x, int y) {
        return static_cast<float>(f[static_cast<size_t>(y * w + x)]);
    };

    // Wherever the outline crosses between two neighbouring texels, the fast field read at the
    // same point is within half a texel of the outline.
    float worstEdge = 0;
    int crossings = 0;
    auto edgeCheck = [&](int ax, int ay, int bx, int by) {
        const float a = at(exact, ax, ay), b = at(exact, bx, by);
        if ((a >= 128) == (b >= 128)) return;
        const float t = (128.f - a) / (b - a);
        const float v = at(fast, ax, ay) + t * (at(fast, bx, by) - at(fast, ax, ay));
        worstEdge = std::max(worstEdge, std::fabs(v - 128.f) / kSdfSteps);
        ++crossings;
    };
    int wrongSide = 0;
    float worstScale = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x + 1 < w) edgeCheck(x, y, x + 1, y);
            if (y + 1 < h) edgeCheck(x, y, x, y + 1);
            const float e = at(exact, x, y), f = at(fast, x, y);
            // Away from the outline (a texel or more) ink and background are the same texels.
            if (std::fabs(e - 128.f) >= kSdfSteps) wrongSide += (e >= 128) != (f >= 128);
            // Outlines and shadows read the field off the ink. (Inside, the outline's field also
            // counts the hidden edges where a glyph's strokes overlap, which nothing draws.)
            if (e < 128) worstScale = std::max(worstScale, std::fabs(f - e) / kSdfSteps);
        }
    EXPECT_GT(crossings, 8);
    EXPECT_LE(worstEdge, 0.5f) << GetParam();
    EXPECT_EQ(wrongSide, 0) << GetParam();
    // Off the ink the field keeps its scale: outlines and shadows sit where they did.
    EXPECT_LE(worstScale, 0.5f) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Glyphs, GlyphFieldMatchesOutline,
                         ::testing::Values("A", "g", "W", "e", "0", "8", "%", "@", "购", "零", "箭",
                                           "燃", "：", "°", "？", "！", "，"),
                         [](const auto& row) { return "Glyph" + std::to_string(row.index); });

}  // namespace
