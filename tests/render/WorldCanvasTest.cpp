// Canvases that live in the 3D scene are laid out where the camera sees them, readable on a
// phone, and only when they are in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/runner/GameApp.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "render/gl/UiRenderer.h"

using namespace engine;
using render::UiRenderer;

namespace {

constexpr int kW = 390, kH = 844;

// A world canvas at `position` holding one label without a rectangle.
Text* WorldLabel(const std::string& name, Vec3 position, const std::string& text,
                 float fontSize = 0.2f) {
    GameObject* go = NewObject(name);
    go->transform()->SetPosition(position);
    go->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    auto* label = NewObject("Label", go->transform())->AddComponent<Text>();
    label->fontSize = fontSize;
    label->text = text;
    return label;
}

const UiRenderer::WorldLabel* Find(const std::vector<UiRenderer::WorldLabel>& labels,
                                   const Text* text) {
    for (const auto& l : labels)
        if (l.text == text) return &l;
    return nullptr;
}

}  // namespace

TEST(WorldCanvas, OnlyCanvasesInViewAreLaidOutFacingTheCameraAndReadable) {
    Engine eng;
    eng.input.SetScreenSize(kW, kH);
    NewObject("Main Camera")->AddComponent<Camera>();  // at the origin, looking along +Z

    Text* near =
        WorldLabel("Near", Vec3(0, 0, 4), "<size=0.12>等级</color></size>\n<color=white>5</color>");
    // Natural size 0.2 * 422 * cot(30°) / 12 ≈ 12 px, under the readable size but not by far.
    Text* far = WorldLabel("Far", Vec3(1, 0, 12), "等级 . 3");
    Text* tooFar = WorldLabel("TooFar", Vec3(0, 0, 60), "远处");
    Text* behind = WorldLabel("Behind", Vec3(0, 0, -4), "后面");
    Text* aside = WorldLabel("Aside", Vec3(40, 0, 4), "旁边");
    Text* off = WorldLabel("Disabled", Vec3(0, 1, 4), "关掉");
    off->transform()->parent()->gameObject()->GetComponent<Canvas>()->SetEnabled(false);
    Text* gone = WorldLabel("ScaledAway", Vec3(0, -1, 4), "缩没");
    gone->transform()->parent()->SetLocalScale(Vec3(0));
    Text* overlay =
        NewObject("Overlay")->AddComponent<Canvas>()->gameObject()->AddComponent<Text>();
    overlay->text = "界面";
    eng.Frame(1.f / 60);

    UiRenderer ui;
    const auto& labels = ui.CollectWorld(eng, kW, kH);
    ASSERT_EQ(labels.size(), 2u);
    for (const Text* hidden : {behind, aside, off, gone, overlay, tooFar})
        EXPECT_EQ(Find(labels, hidden), nullptr) << hidden->gameObject()->Path();

    // Far first, so the nearer label blends over it.
    EXPECT_EQ(labels[0].text, far);
    EXPECT_EQ(labels[1].text, near);

    const float floor = UiRenderer::MinWorldEmPixels(kW, kH);
    const auto* n = Find(labels, near);
    ASSERT_NE(n, nullptr);
    // The markup styles the label and never shows: two characters over one digit.
    EXPECT_EQ(n->plain, "等级\n5");
    EXPECT_EQ(n->glyphs, 3u);
    // Upright and centred where its canvas stands: the middle of the screen.
    EXPECT_NEAR(n->centre.x, kW / 2.f, 3);
    EXPECT_NEAR(n->centre.y, kH / 2.f, 30);
    EXPECT_NEAR(n->depth, 4, 1e-3f);
    EXPECT_GE(n->minEmPixels, floor - 0.01f);

    // Farther away the label keeps the smallest readable size instead of shrinking, and still
    // sits right of the middle where its canvas is; from five times farther it is not drawn.
    const auto* f = Find(labels, far);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->plain, "等级 . 3");
    EXPECT_GE(f->minEmPixels, floor - 0.01f);
    EXPECT_LT(f->minEmPixels, floor * 1.07f);
    EXPECT_GT(f->centre.x, kW / 2.f);
    EXPECT_NEAR(f->centre.y, kH / 2.f, 15);
    EXPECT_GT(ui.lastGlyphCount(), 0u);
}

TEST(WorldCanvas, GarageShowsTheLevelOfADeskPartAndOfTheRocketsMounts) {
    GameAppOptions o;
    o.memoryStore = true;
    // Past the tutorial, a level 4 booster on the desk's first slot.
    o.prefs = {{"TutorialState", "int:10"},
               {"is_tutorial_finished", "int:1"},
               {"SlotType0", "int:3"},
               {"SlotLevel0", "int:4"}};
    auto app = std::make_unique<GameApp>(o);
    app->engine().input.SetScreenSize(kW, kH);
    for (int i = 0; i < 30; ++i) app->Frame(1.f / 60);

    UiRenderer ui;
    const auto& labels = ui.CollectWorld(app->engine(), kW, kH);
    const float floor = UiRenderer::MinWorldEmPixels(kW, kH);
    const UiRenderer::WorldLabel* desk = nullptr;
    int mounts = 0;
    for (const auto& l : labels) {
        const std::string path = l.text->gameObject()->Path();
        EXPECT_EQ(l.plain.find('<'), std::string::npos) << path << ": " << l.plain;
        EXPECT_GE(l.minEmPixels, floor - 0.01f) << path;
        EXPECT_GT(l.centre.x, 0) << path;
        EXPECT_LT(l.centre.x, kW) << path;
        EXPECT_GT(l.centre.y, 0) << path;
        EXPECT_LT(l.centre.y, kH) << path;
        if (path.rfind("Desk/Slot0/", 0) == 0) desk = &l;
        if (path.rfind("Rocket/", 0) == 0 && l.plain.rfind("等级\n", 0) == 0) ++mounts;
    }
    ASSERT_NE(desk, nullptr) << "the desk part's level label is not drawn";
    EXPECT_EQ(desk->plain, "等级 . 4");
    EXPECT_GE(mounts, 3) << "the rocket's mounts show no level labels";
}
