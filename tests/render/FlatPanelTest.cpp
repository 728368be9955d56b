// Large panel middles whose texels are all one colour are drawn flat (no texel read); small ones,
// sprites of several colours and middles drawn smaller than their texels (whose mip levels mix
// in the borders) keep reading the atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "render/gl/UiRenderer.h"

using namespace engine;
using render::UiRenderer;

namespace {

struct Case {
    const char* name;
    std::string sprite;
    Vec2 size;
    size_t flatVertices;
};

class FlatPanel : public ::testing::TestWithParam<Case> {};

TEST_P(FlatPanel, OnlyLargeOneColourMiddlesAreDrawnFlat) {
    const Case& c = GetParam();
    Engine eng;
    eng.input.SetScreenSize(390, 844);
    GameObject* canvas = NewObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* go = NewObject("Panel", canvas->transform());
    go->AddComponent<RectTransform>()->SetSizeDelta(c.size);
    auto* image = go->AddComponent<Image>();
    image->sprite = c.sprite;
    image->color = Color{0.2f, 0.4f, 0.8f, 0.9f};
    eng.Frame(1.f / 60);

    UiRenderer ui;
    ui.CollectOverlay(eng);
    ASSERT_GT(ui.vertexCount(), 0u);
    EXPECT_EQ(ui.flatVertexCount(), c.flatVertices);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlatPanel,
    ::testing::Values(
        // A 9-sliced rounded panel: eight edge pieces read the atlas, the middle is flat.
        Case{"rounded_panel", "rounded", {300, 200}, 6},
        // The whole white sprite is one colour, at any size.
        Case{"white_bar", "white", {300, 60}, 6}, Case{"white_enlarged", "white", {300, 300}, 6},
        // Too small to be worth a run of its own.
        Case{"small_button", "rounded", {90, 80}, 0},
        // Several colours: the circle's edge, the coin's face.
        Case{"circle", "circle", {300, 300}, 0}, Case{"coin", "coin", {300, 300}, 0},
        // A middle narrower than its texels (read through the mip levels): not flat.
        Case{"rounded_minified", "rounded", {100, 400}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
