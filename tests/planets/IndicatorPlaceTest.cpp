// The collectables' pointers in a real flight keep off what appears where they stand: a HUD
// control made, shown, moved into the HUD or given a picture there, or a part fixed to the
// rocket under a pointer, moves the pointer the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/planets/Indicator.h"
#include "tests/support/GameRun.h"

using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

namespace {

const char* const kHud = "UI/Screens/Ingame";

bool Covers(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

struct PointerPlace : GameRun {
    void SetUp() override {
        // A first flight of a new player, whose items lie close ahead.
        GameAppOptions o;
        o.memoryStore = true;
        app = std::make_unique<GameApp>(std::move(o));
        eng = &app->engine();
        Step(10);
        EventManager::OnLiftOff.Raise();
        Step(400);  // rising, with the second row of items ahead
    }
    RocketController* Rocket() const {
        auto* m = InstanceManager::Managers::instance;
        return m && m->rocketManager ? m->rocketManager->rocketController : nullptr;
    }
    // A pointer on screen that found a free spot.
    Indicator* Shown() const {
        for (Indicator* p : eng->FindObjectsOfType<Indicator>())
            if (p->placed && p->canvas && p->canvas->enabled() && p->lastBox.width > 0) return p;
        return nullptr;
    }
    // A picture over `box` (screen pixels) under `parent`.
    GameObject* Badge(engine::Transform* parent, const Rect& box, bool picture = true) {
        GameObject* go = engine::NewObject("Badge", parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        const float scale = rt->canvas() ? rt->canvas()->scaleFactor() : 1.f;
        rt->SetSizeDelta(box.size() / scale);
        rt->SetScreenPosition(box.center());
        if (picture) go->AddComponent<engine::Image>()->color = engine::Color::White();
        return go;
    }
};

}  // namespace

TEST_F(PointerPlace, APointerMovesOffWhatAppearsWhereItStands) {
    struct Case {
        const char* what;
        // Puts something where the pointer stands; what the pointer must then keep off.
        std::function<GameObject*(PointerPlace&, const Rect&)> put;
    };
    const Case cases[] = {
        {"a HUD control made there",
         [](PointerPlace& t, const Rect& at) {
             return t.Badge(t.eng->Find(kHud)->transform(), at);
         }},
        {"a hidden HUD control shown there",
         [](PointerPlace& t, const Rect& at) {
             GameObject* go = t.Badge(t.eng->Find(kHud)->transform(), at);
             go->SetActive(false);
             t.Step();
             go->SetActive(true);
             return go;
         }},
        {"a control moved into the HUD",
         [](PointerPlace& t, const Rect& at) {
             GameObject* outside = engine::NewObject("Outside");
             outside->AddComponent<engine::RectTransform>();
             outside->AddComponent<engine::Canvas>();
             GameObject* go = t.Badge(outside->transform(), at);
             t.Step();
             go->transform()->SetParent(t.eng->Find(kHud)->transform());
             return go;
         }},
        {"a picture put on an empty HUD holder",
         [](PointerPlace& t, const Rect& at) {
             GameObject* go = t.Badge(t.eng->Find(kHud)->transform(), at, false);
             t.Step();
             go->AddComponent<engine::Image>()->color = engine::Color::White();
             return go;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Indicator* pointer = Shown();
        ASSERT_NE(pointer, nullptr);
        GameObject* blocker = c.put(*this, pointer->lastBox);
        Step();
        const Rect now = blocker->GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_TRUE(pointer->placed);
        EXPECT_FALSE(Covers(pointer->lastBox, now));
        engine::Destroy(blocker);
        Step();
    }
}

TEST_F(PointerPlace, APartFixedToTheRocketUnderAPointerMovesIt) {
    Indicator* pointer = Shown();
    ASSERT_NE(pointer, nullptr);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // A block at the rocket's depth under the pointer's centre, as large as the pointer.
    const Vec3 rocket = Rocket()->transform()->position();
    const float depth = cam->WorldToScreenPoint(rocket).z;
    const Vec2 at = pointer->lastBox.center();
    const Vec3 centre = cam->ScreenToWorldPoint(Vec3(at, depth));
    const Vec3 corner = cam->ScreenToWorldPoint(Vec3(at + pointer->lastHalf, depth));
    auto block = std::make_shared<engine::Mesh>();
    const Vec3 half = glm::abs(corner - centre);
    block->vertices = {-half, half};
    block->RecalculateBounds();
    GameObject* part = engine::NewObject("ExtraPart", Rocket()->transform());
    part->transform()->SetPosition(centre);
    part->AddComponent<engine::MeshRenderer>()->mesh = block;
    Step();
    Rect box;
    ASSERT_TRUE(pointer->RocketScreenBox(box));
    EXPECT_TRUE(box.Contains(at)) << "the rocket's box takes the new part in";
    EXPECT_FALSE(Covers(pointer->lastBox, box));
}
