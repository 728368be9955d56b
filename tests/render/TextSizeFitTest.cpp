// The largest text size on the real garage and its settings popup: every label the overlay
// draws grows, and none leaves its rectangle (or the room its text took at the built size).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/runner/GameApp.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/TextSizeSteps.h"
#include "render/text/GlyphAtlas.h"
#include "render/text/TextLayout.h"

namespace {

// Walks depth first and adds each shown label before its children's. An inactive object or a
// disabled canvas ends the walk for its whole subtree, while a Text that is disabled, blank or
// without a rectangle is only left out itself and its children are still visited. The pointers are
// borrowed from the scene.
void Labels(engine::Transform* t, std::vector<engine::Text*>& out) {
    engine::GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    if (auto* c = go->GetComponent<engine::Canvas>(); c && !c->enabled()) return;
    if (auto* text = go->GetComponent<engine::Text>();
        text && text->enabled() && !text->PlainText().empty() && text->rectTransform())
        out.push_back(text);
    for (engine::Transform* child : t->children()) Labels(child, out);
}

}  // namespace

TEST(TextSizeFit, LargestTextGrowsEveryGarageLabelInsideItsRoom) {
    const std::vector<TextSizeStep> steps = LoadTextSizeSteps({});
    GameAppOptions o;
    o.memoryStore = true;
    // TextSize is stored as an index into the steps, not as a scale, so the last index picks the
    // largest step.
    o.prefs = {{"TutorialState", "int:10"},
               {"is_tutorial_finished", "int:1"},
               {"currentPlanet", "int:1"},
               {"targetPlanet", "int:2"},
               {"TextSize", "int:" + std::to_string(steps.size() - 1)}};
    auto app = std::make_unique<GameApp>(o);
    engine::Engine& eng = app->engine();
    eng.input.SetScreenSize(390, 844);
    for (int i = 0; i < 30; ++i) app->Frame(1.f / 60);
    // Proves the stored setting reached the shared scale; otherwise the measurements below would
    // compare the built size with itself.
    ASSERT_FLOAT_EQ(engine::Text::sizeScale, steps.back().scale);
    eng.Find("UI/Screens/Ingame/Settings/OpenButton")->GetComponent<engine::Button>()->Click();
    for (int i = 0; i < 60; ++i) app->Frame(1.f / 60);

    std::vector<engine::Text*> labels;
    // Nested canvases are passed over here because the walk from their root reaches them, and
    // their labels would be counted twice.
    for (engine::Canvas* c : eng.FindObjectsOfType<engine::Canvas>())
        if (c->enabled() && c->isRootCanvas() && c->renderMode != engine::RenderMode::WorldSpace)
            Labels(c->transform(), labels);
    // The checks in the loop below would all pass on an empty list, so a minimum count guards
    // against that.
    ASSERT_GT(labels.size(), 20u);
    render::GlyphAtlas atlas(render::GlyphAtlas::FullFontPath());
    int grown = 0;
    for (engine::Text* text : labels) {
        const engine::Rect r = text->rectTransform()->rect();
        const auto runs = text->Parse();
        // The layout at the built size is the yardstick: text that already ran past its rectangle
        // may keep that room but take no more.
        const render::TextLayoutResult natural = render::TextLayout::Layout(
            runs, text->fontSize, text->alignment, {r.width, r.height}, 1, atlas);
        float applied = 0;
        const render::TextLayoutResult big = render::TextLayout::LayoutScaled(
            runs, text->fontSize, text->alignment, {r.width, r.height}, 1, atlas,
            engine::Text::sizeScale, true, &applied);
        const std::string path = text->gameObject()->Path();
        EXPECT_LE(big.width, std::max(r.width, natural.width) + 0.01f) << path;
        EXPECT_LE(big.height, std::max(r.height, natural.height) + 0.01f) << path;
        // An equal quad count shows that no glyph was dropped to make the larger text fit.
        EXPECT_EQ(big.quads.size(), natural.quads.size()) << path;
        if (applied > 1.1f) ++grown;
    }
    // Most labels have the room to grow the whole step; the rest grow as far as they fit.
    EXPECT_GE(grown * 10, static_cast<int>(labels.size()) * 6) << grown << " of " << labels.size();
    // The scale is static and outlives the app, so it goes back to 1 for tests that run later in
    // the same process.
    app.reset();
    engine::Text::sizeScale = 1;
}
