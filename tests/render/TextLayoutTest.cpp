// Text layout over the real font: line breaks, wrapping, size tags, alignment and the
// fallback for characters the font lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Text.h"
#include "render/text/GlyphAtlas.h"
#include "render/text/TextLayout.h"

using engine::TextAlignment;
using render::GlyphAtlas;
using render::TextLayout;
using render::TextLayoutResult;

namespace {

GlyphAtlas& Atlas() {
    static GlyphAtlas atlas(ORBIT_FONT_FILE, 0);
    return atlas;
}

TextLayoutResult Lay(const std::string& text, float width = 1000, float height = 200,
                     TextAlignment align = TextAlignment::UpperLeft, float scale = 1) {
    engine::Text label;
    label.text = text;
    label.fontSize = 40;
    return TextLayout::Layout(label.Parse(), label.fontSize, align, {width, height}, scale,
                              Atlas());
}

float Top(const TextLayoutResult& r, int line) {
    float y = -1e9f;
    for (const auto& q : r.quads)
        if (q.line == line) y = std::max(y, q.y1);
    return y;
}

}  // namespace

TEST(TextLayout, FontIsReadable) {
    ASSERT_TRUE(Atlas().hasFont()) << ORBIT_FONT_FILE;
}

struct LineCase {
    const char* name;
    std::string text;
    float width;
    int lines;
};

class TextLayoutLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextLayoutLines, BreaksWhereExpected) {
    const LineCase& c = GetParam();
    TextLayoutResult r = Lay(c.text, c.width);
    EXPECT_EQ(r.lineCount, c.lines) << c.text;
    for (int l = 1; l < r.lineCount; ++l) {
        if (Top(r, l) > -1e8f && Top(r, l - 1) > -1e8f) {
            EXPECT_LT(Top(r, l), Top(r, l - 1)) << "line " << l;
        }
    }
    for (const auto& q : r.quads) EXPECT_LE(q.x1, c.width + 2) << "glyph past the right edge";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutLines,
    ::testing::Values(LineCase{"single", "等级 5", 1000, 1}, LineCase{"newline", "AB\nCD", 1000, 2},
                      LineCase{"crlf_and_br", "A\r\nB<br>C", 1000, 3},
                      LineCase{"empty_line_kept", "A\n\nB", 1000, 3},
                      LineCase{"wrap_words", "ab cd ef gh", 60, 4},
                      LineCase{"wrap_cjk_anywhere", "点击购买等级五六七八", 130, 4}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TextLayout, SizeTagMakesBiggerGlyphs) {
    TextLayoutResult r = Lay("<size=80>大</size>大");
    ASSERT_EQ(r.quads.size(), 2u);
    const float big = r.quads[0].y1 - r.quads[0].y0, small = r.quads[1].y1 - r.quads[1].y0;
    EXPECT_GT(big, small * 1.6f);
    // Both sit on one baseline: the small glyph's bottom is near the big one's.
    EXPECT_NEAR(r.quads[0].y0, r.quads[1].y0, 6);
}

TEST(TextLayout, ScreenScaleKeepsLocalSizeAndTheSameField) {
    // A canvas at half scale lays out the same local box from the same distance field.
    TextLayoutResult full = Lay("等级", 1000, 200, TextAlignment::UpperLeft, 1);
    TextLayoutResult half = Lay("等级", 1000, 200, TextAlignment::UpperLeft, 0.5f);
    ASSERT_EQ(full.quads.size(), half.quads.size());
    EXPECT_NEAR(full.width, half.width, 0.01f);
    EXPECT_EQ(half.quads[0].tx0, full.quads[0].tx0);
    EXPECT_EQ(half.quads[0].tx1, full.quads[0].tx1);
    // The field reaches past the ink box by its margin, scaled to the run's size.
    EXPECT_NEAR(full.quads[0].pad, 40.f * GlyphAtlas::kSpread / GlyphAtlas::kRasterSize, 1e-3f);
}

TEST(TextLayout, AlignmentPlacesTheBlock) {
    const float w = 600, h = 300;
    TextLayoutResult left = Lay("ABC", w, h, TextAlignment::UpperLeft);
    TextLayoutResult centre = Lay("ABC", w, h, TextAlignment::MiddleCenter);
    TextLayoutResult right = Lay("ABC", w, h, TextAlignment::LowerRight);
    ASSERT_FALSE(left.quads.empty());
    EXPECT_LT(left.quads.front().x0, 10);
    EXPECT_GT(Top(left, 0), h - 45);
    EXPECT_NEAR(centre.quads.front().x0 + centre.quads.back().x1, w, 8);
    EXPECT_NEAR(right.quads.back().x1, w, 6);
    EXPECT_LT(right.quads.front().y0, 40);
}

TEST(TextLayout, MissingGlyphsFallBackInsteadOfBoxes) {
    struct Case {
        const char* text;
        int fallbacks;
    };
    for (const Case& c : {Case{"A\xF0\x9F\x98\x80"
                               "B",
                               1},  // an emoji the font lacks
                          Case{"A\xFF"
                               "B",
                               1},               // a malformed byte
                          Case{"A\xE7\xAD", 2},  // a cut-off sequence: each byte
                          Case{"购买", 0}}) {
        TextLayoutResult r = Lay(c.text);
        EXPECT_EQ(r.fallbackGlyphs, c.fallbacks) << c.text;
        // Every character still shows something: the fallback draws a '?' glyph.
        EXPECT_EQ(r.quads.size(), render::TextLayout::DecodeUtf8(c.text).size()) << c.text;
    }
}

TEST(TextLayout, ColourTagsColourTheirRuns) {
    TextLayoutResult r = Lay("A<color=#FF0000>B</color>C");
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_EQ(r.quads[1].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(r.quads[0].color, engine::Color::White());
}

TEST(GlyphAtlas, GrowsWhenFullAndKeepsEveryFieldInPlace) {
    GlyphAtlas atlas(ORBIT_FONT_FILE, 0);
    const int before = atlas.height();
    const uint64_t generation = atlas.generation();
    for (uint32_t cp = 0x4E00; cp < 0x4E00 + 400; ++cp) atlas.Get(cp);
    EXPECT_GT(atlas.height(), before);
    EXPECT_EQ(atlas.generation(), generation);  // grown, not started over
    EXPECT_EQ(atlas.pixels().size(), static_cast<size_t>(atlas.width()) * atlas.height());
    // A glyph rasterised before the growth keeps its field in place: inside the ink box the
    // field is above the outline's 128 on the strokes, and its margin is outside (below 128).
    const render::AtlasGlyph first = atlas.Get(0x4E00);
    const int spread = GlyphAtlas::kSpread;
    int inside = 0;
    for (int y = first.ty + spread; y < first.ty + spread + (first.y1 - first.y0); ++y)
        for (int x = first.tx + spread; x < first.tx + spread + (first.x1 - first.x0); ++x)
            inside += atlas.pixels()[static_cast<size_t>(y) * atlas.width() + x] > 128;
    EXPECT_GT(inside, 10);
    const int w = first.x1 - first.x0 + 2 * spread;
    for (int x = first.tx; x < first.tx + w; ++x)
        EXPECT_LT(atlas.pixels()[static_cast<size_t>(first.ty) * atlas.width() + x], 128);
}

TEST(GlyphAtlas, EachGlyphIsRasterisedOnceWhateverTheSize) {
    GlyphAtlas atlas(ORBIT_FONT_FILE, 0);
    engine::Text label;
    label.text = "购买零件";
    // A popup growing from nothing: its labels at every size on the way.
    for (float size = 1; size <= 120; size += 0.7f)
        TextLayout::Layout(label.Parse(), size, TextAlignment::MiddleCenter, {2000, 400}, 1, atlas);
    EXPECT_EQ(atlas.glyphCount(), 4u);
    EXPECT_EQ(atlas.height(), 256);
}

TEST(TextLayout, LargerTextShrinksBackIntoItsRectangle) {
    engine::Text label;
    label.fontSize = 40;
    struct Case {
        const char* name;
        std::string text;
        float width, height, scale, minApplied, maxApplied;
    };
    for (const Case& c : {
             // Room enough: the whole factor.
             Case{"room", "购买", 400, 200, 1.5f, 1.5f, 1.5f},
             // A box as tall as one line: a second line would not fit, nor a taller one.
             Case{"one line", "购买", 400, 50, 1.5f, 1.f, 1.3f},
             // Wrapped CJK in a narrow box keeps inside its height.
             Case{"wrapped", "越靠中间，奖励越多", 200, 120, 1.5f, 1.f, 1.5f},
             // A box smaller than the text: never smaller than the text as built.
             Case{"overflowing", "购买零件购买零件", 100, 20, 1.5f, 1.f, 1.5f},
             // No rectangle (a label standing in the scene): nothing limits it.
             Case{"no rectangle", "等级 . 3", 0, 0, 1.3f, 1.3f, 1.3f},
         }) {
        label.text = c.text;
        const auto runs = label.Parse();
        const TextLayoutResult natural = TextLayout::Layout(
            runs, label.fontSize, TextAlignment::MiddleCenter, {c.width, c.height}, 1, Atlas());
        float applied = 0;
        const TextLayoutResult r =
            TextLayout::LayoutScaled(runs, label.fontSize, TextAlignment::MiddleCenter,
                                     {c.width, c.height}, 1, Atlas(), c.scale, true, &applied);
        EXPECT_GE(applied, c.minApplied) << c.name;
        EXPECT_LE(applied, c.maxApplied) << c.name;
        if (c.width > 0) {
            EXPECT_LE(r.width, std::max(c.width, natural.width) + 0.01f) << c.name;
            EXPECT_LE(r.height, std::max(c.height, natural.height) + 0.01f) << c.name;
        }
        EXPECT_EQ(r.quads.size(), natural.quads.size()) << c.name;
        if (!r.quads.empty()) {
            EXPECT_NEAR(r.quads[0].em, label.fontSize * applied, 0.01f) << c.name;
        }
    }
}
