// The overlay lays a label out once and again only when what it shows changed: its text, style,
// size, rectangle or the player's text size; moving it or redrawing it reuses the layout.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "render/gl/UiRenderer.h"

using namespace engine;
using render::UiRenderer;

namespace {

// One label on a canvas with one frame already run; each test brings its own UiRenderer, so its
// first collection is the one that builds the layout.
struct LabelCache : ::testing::Test {
    Engine eng;
    Text* label = nullptr;
    RectTransform* rt = nullptr;

    void SetUp() override {
        eng.input.SetScreenSize(390, 844);
        GameObject* canvas = NewObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        GameObject* go = NewObject("Label", canvas->transform());
        rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(Vec2(400, 100));
        label = go->AddComponent<Text>();
        label->text = "购买零件";
        label->fontSize = 40;
        eng.Frame(1.f / 60);
    }
    // sizeScale is static, and the last steps leave it at 1.3; without the reset it would carry
    // over into later tests.
    void TearDown() override { Text::sizeScale = 1; }
};

TEST_F(LabelCache, RebuildsOnlyWhenWhatItShowsChanges) {
    UiRenderer ui;
    ui.CollectOverlay(eng);
    ASSERT_EQ(ui.layoutsBuilt(), 1u);
    const size_t glyphs = ui.lastGlyphCount();
    EXPECT_EQ(glyphs, 4u);

    struct Step {
        const char* what;
        std::function<void()> change;
        bool rebuilds;
    };
    // The steps build on each other: the same text written again counts as unchanged only because
    // the step before wrote it, and the final redraw shows that a new text size costs one rebuild,
    // not one per frame.
    const Step steps[] = {
        {"drawn again", [] {}, false},
        {"moved", [&] { rt->SetAnchoredPosition(Vec2(30, -50)); }, false},
        {"tinted by its button",
         [&] {
             label->tint = Color{0.8f, 0.8f, 0.8f, 1};
         },
         false},
        {"outlined",
         [&] {
             label->effects.outlineColor = Color{0, 0, 0, 1};
         },
         false},
        {"new text", [&] { label->text = "发射"; }, true},
        {"same text written again", [&] { label->text = "发射"; }, false},
        {"bigger font", [&] { label->fontSize = 48; }, true},
        {"new colour",
         [&] {
             // Unlike tint, which changes without a rebuild, color is part of what a layout is
             // kept for, so a new value builds a new one.
             label->color = Color{1, 0.8f, 0.2f, 1};
         },
         true},
        {"wider rectangle", [&] { rt->SetSizeDelta(Vec2(500, 100)); }, true},
        {"aligned left", [&] { label->alignment = TextAlignment::MiddleLeft; }, true},
        {"larger text setting", [] { Text::sizeScale = 1.3f; }, true},
        {"drawn again", [] {}, false},
    };
    for (const Step& s : steps) {
        // layoutsBuilt() adds up over the renderer's life, so only the difference belongs to this
        // step.
        const size_t before = ui.layoutsBuilt();
        s.change();
        eng.Frame(1.f / 60);
        ui.CollectOverlay(eng);
        EXPECT_EQ(ui.layoutsBuilt() - before, s.rebuilds ? 1u : 0u) << s.what;
        EXPECT_GT(ui.lastGlyphCount(), 0u) << s.what;
    }
}

TEST_F(LabelCache, OutlineAndShadowDrawUnderEveryGlyph) {
    UiRenderer ui;
    ui.CollectOverlay(eng);
    // vertexCount() covers the latest collection only, so the later counts compare directly with
    // this one.
    const size_t plain = ui.vertexCount();
    label->effects.outlineColor = Color{0, 0, 0, 1};
    ui.CollectOverlay(eng);
    EXPECT_EQ(ui.vertexCount(), plain) << "the outline is drawn in the glyph's own quad";
    label->effects.shadowColor = Color{0, 0, 0, 0.5f};
    ui.CollectOverlay(eng);
    // Four glyphs at 6 vertices a quad add 24. Both effects show up without another Frame() and
    // without a new layout.
    EXPECT_EQ(ui.vertexCount(), plain + 4 * 6) << "one shadow quad per glyph";
    EXPECT_EQ(ui.layoutsBuilt(), 1u);
}

}  // namespace
