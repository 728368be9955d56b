// Canvas scaling and rectangle layout: anchors, pivots and stretching land on the right
// screen pixels at different screen sizes, and moving a widget either way stays consistent.
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"

using namespace engine;

namespace {

// The checks are non-fatal, so one wrong rectangle reports all its differing fields. The tolerance
// is a hundredth of a screen pixel, and the label says which case and screen size failed.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// Builds a widget under the given parent from its whole layout. Each test must have its Engine
// alive before the first call.
RectTransform* Widget(Transform* parent, const char* name, Vec2 amin, Vec2 amax, Vec2 pivot,
                      Vec2 pos, Vec2 size) {
    auto* rt = NewObject(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchors(amin, amax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

}  // namespace

TEST(UiLayout, ScaleFactorMatchesWidthAndHeightHalfwayOnALogScale) {
    Engine engine;
    auto* canvas = NewObject("Canvas")->AddComponent<Canvas>();
    // The expected scale is the geometric mean of the two ratios to 1080x1920. For 1080x1080 that
    // is sqrt(1 x 0.5625) = 0.75, and for 1920x1080 the ratios 1.778 and 0.5625 cancel out to 1.
    struct Case {
        int w, h;
        float scale;
    } cases[] = {
        {1080, 1920, 1}, {540, 960, 0.5f}, {2160, 3840, 2}, {1080, 1080, 0.75f}, {1920, 1080, 1.f}};
    for (const Case& c : cases) {
        // No frame runs between the resize and the read, so the scale must follow the screen size
        // at once.
        engine.input.SetScreenSize(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST(UiLayout, ScreenRectFollowsAnchorsPivotAndStretchAtEachScreenSize) {
    Engine engine;
    Transform* root = NewObject("Canvas")->transform();
    root->gameObject()->AddComponent<Canvas>();
    // At 1080x1920 the panel covers x 340 to 740 and y 760 to 1160, which is where the expected
    // left half of 200x400 at (340, 760) comes from.
    auto* panel =
        Widget(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    // Expected rectangles are in pixels, with x and y at the lower left corner and y growing
    // upward. The size is the anchor span plus the size delta: the full stretch is 1080 - 40 =
    // 1040 wide, leaving 20 on either side. The top right box starts at 1080 - 10 - 100 = 970. At
    // 540x960 every number halves.
    struct Case {
        const char* name;
        RectTransform* rt;
        Rect at1080x1920, at540x960;
    } cases[] = {
        {"centred",
         Widget(root, "C", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}),
         {440, 910, 200, 100},
         {220, 455, 100, 50}},
        {"bottom left",
         Widget(root, "BL", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}),
         {10, 20, 100, 50},
         {5, 10, 50, 25}},
        {"top right",
         Widget(root, "TR", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}),
         {970, 1850, 100, 50},
         {485, 925, 50, 25}},
        {"full stretch with margin",
         Widget(root, "S", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}),
         {20, 20, 1040, 1880},
         {10, 10, 520, 940}},
        {"bottom bar",
         Widget(root, "Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 200}),
         {0, 50, 1080, 200},
         {0, 25, 540, 100}},
        {"left half of a panel",
         Widget(panel->transform(), "Half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}),
         {340, 760, 200, 400},
         {170, 380, 100, 200}},
    };
    engine.input.SetScreenSize(1080, 1920);
    for (const Case& c : cases)
        ExpectRect(c.rt->ScreenRect(), c.at1080x1920, std::string(c.name) + " 1080x1920");
    engine.input.SetScreenSize(540, 960);
    // Here a frame runs before the rectangles are read; the other two passes read right after the
    // resize, so both ways of getting a fresh layout are covered.
    engine.Frame(1.f / 60);
    for (const Case& c : cases)
        ExpectRect(c.rt->ScreenRect(), c.at540x960, std::string(c.name) + " 540x960");
    // Going back to the first size must give the first numbers again, with nothing left over from
    // the smaller screen.
    engine.input.SetScreenSize(1080, 1920);
    for (const Case& c : cases)
        ExpectRect(c.rt->ScreenRect(), c.at1080x1920, std::string(c.name) + " back");
}

TEST(UiLayout, MovingTheTransformAndTheAnchoredPositionAgree) {
    Engine engine;
    engine.input.SetScreenSize(540, 960);
    Transform* root = NewObject("Canvas")->transform();
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    auto* rt = Widget(root, "Label", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    // The scale is 0.5 on this screen, so 100 canvas units from the bottom left corner are 50
    // pixels.
    EXPECT_NEAR(rt->screenPosition().x, 50, 1e-3f);

    // A coin icon put at a screen point keeps that point, and its anchored position says so.
    rt->SetScreenPosition({270, 480});
    EXPECT_NEAR(rt->anchoredPosition().x, 540, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 960, 1e-3f);
    // Local positions are in canvas units, so adding 10 here takes the anchored x from 540 to 550,
    // not 560.
    rt->transform()->SetLocalPosition(
        Vec3(rt->transform()->localPosition().x + 10, rt->transform()->localPosition().y, 0));
    EXPECT_NEAR(rt->anchoredPosition().x, 550, 1e-3f) << "a direct move of the transform is kept";

    // Canvas points are measured from the bottom left corner here: 270 / 0.5 = 540. The way back
    // must return the very same screen point, with no tolerance.
    Vec2 canvasPoint = canvas->ScreenToCanvasPoint({270, 480});
    EXPECT_NEAR(canvasPoint.x, 540, 1e-3f);
    EXPECT_EQ(canvas->CanvasToScreenPoint(canvasPoint), Vec2(270, 480));
}

TEST(UiLayout, ContainsScreenPointHonoursRotationAndScale) {
    Engine engine;
    Transform* root = NewObject("Canvas")->transform();
    root->gameObject()->AddComponent<Canvas>();
    // The needle reaches 200 to each side but only 10 up and down, so a point 190 away tells lying
    // from upright.
    auto* rt = Widget(root, "Needle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 20});
    Vec2 centre(540, 960);
    EXPECT_TRUE(rt->ContainsScreenPoint(centre + Vec2(190, 0)));
    rt->transform()->SetLocalEulerAngles(Vec3(0, 0, 90));
    EXPECT_FALSE(rt->ContainsScreenPoint(centre + Vec2(190, 0))) << "turned upright";
    EXPECT_TRUE(rt->ContainsScreenPoint(centre + Vec2(0, 190)));
    // Half scale cuts the reach from 200 to 100: 190 now falls outside and 90 still inside.
    rt->transform()->SetLocalScale(Vec3(0.5f));
    EXPECT_FALSE(rt->ContainsScreenPoint(centre + Vec2(0, 190))) << "half as long";
    EXPECT_TRUE(rt->ContainsScreenPoint(centre + Vec2(0, 90)));
    // A zero scale has no inverse to map the point back with, so even the exact centre must count
    // as a miss.
    rt->transform()->SetLocalScale(Vec3(0));
    EXPECT_FALSE(rt->ContainsScreenPoint(centre)) << "a zero-scale widget covers nothing";
}
