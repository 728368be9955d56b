// Scripted touches address scene objects the way a player sees them.
#include <gtest/gtest.h>

#include "app/runner/ObjectPoint.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"

using namespace engine;

// Builds a small scene by hand, asks ObjectScreenPoint for the pixel of a named object and feeds
// that pixel back as a touch. The canvas button must come out at its anchor and be clicked there,
// while Rocket, which gets no RectTransform, goes through the camera. A path that names nothing
// and a point behind the camera must both be refused.
TEST(ObjectPoint, TapOnAButtonCentreClicksItAndA3dObjectMapsThroughTheCamera) {
    Engine eng;
    eng.input.SetScreenSize(540, 960);
    NewObject("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = NewObject("Cockpit");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* buy = NewObject("BuyButton", canvas->transform());
    auto* rect = buy->AddComponent<RectTransform>();
    rect->SetAnchors(Vec2(0.25f, 0.1f), Vec2(0.25f, 0.1f));
    rect->SetSizeDelta(Vec2(200, 100));
    buy->AddComponent<Image>();
    int clicks = 0;
    buy->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    eng.Frame(1.f / 60);

    Vec2 p;
    std::string error;
    ASSERT_TRUE(ObjectScreenPoint(eng, "Cockpit/BuyButton", p, error)) << error;
    // Both anchors are the same point, a quarter of 540 and a tenth of 960, so the centre is pixel
    // (135, 96).
    EXPECT_NEAR(p.x, 540 * 0.25f, 1);
    EXPECT_NEAR(p.y, 960 * 0.1f, 1);
    eng.input.Feed(true, p);
    eng.input.Feed(false, p);
    for (int i = 0; i < 3; ++i) eng.Frame(1.f / 60);
    EXPECT_EQ(clicks, 1);

    EXPECT_FALSE(ObjectScreenPoint(eng, "Cockpit/Nothing", p, error));
    EXPECT_NE(error.find("Cockpit/Nothing"), std::string::npos);

    GameObject* cam = NewObject("Main Camera");
    cam->AddComponent<Camera>();
    GameObject* rocket = NewObject("Rocket");
    rocket->transform()->SetPosition(Vec3(0, 0, 10));
    ASSERT_TRUE(ObjectScreenPoint(eng, "Rocket", p, error)) << error;
    EXPECT_NEAR(p.x, 270, 1);
    EXPECT_NEAR(p.y, 480, 1);
    // Moved from straight ahead to behind the camera, the rocket has no pixel to touch.
    rocket->transform()->SetPosition(Vec3(0, 0, -10));
    EXPECT_FALSE(ObjectScreenPoint(eng, "Rocket", p, error));
}
