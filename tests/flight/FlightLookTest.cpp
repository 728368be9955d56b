// The look of a flight on the real level scene: the sky darkens into space without a jump from
// one frame to the next, the target planet drawn in the sky grows steadily as the rocket closes
// in and stands on the side the planet is on, the engine's streaks follow speed, boost and
// overheat, the overheat toast comes once per overheat, and a landing is quick and reaches the
// discovery popup soon after touchdown.
#include <cmath>
#include <string>
#include <utility>

#include "engine/RectTransform.h"
#include "engine/RenderSettings.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"
#include "game/flight/EngineLook.h"
#include "game/flight/Planet.h"
#include "game/flight/PlanetManager.h"
#include "game/planets/AltitudeSky.h"
#include "game/planets/SkyPlanet.h"
#include "tests/flight/FlightSceneFixture.h"

using engine::Vec3;
using Orrinth::Manager::EventManager;

namespace {

struct FlightLook : FlightScene {
    // A rocket strong enough to reach the first planet by itself.
    void StrongRocket() {
        for (const char* mount :
             {"Center", "BottomLeft", "BottomRight", "MiddleLeft1", "MiddleRight1"})
            store.SetInt(mount, 2);
        store.SetInt("FuelTank", 2);
        store.SetInt("MergeLevel", 2);
        store.SetInt("TutorialState", 10);
        store.SetInt("LiftOff", 3);
    }
    template <class T>
    T* Look() const {
        engine::GameObject* go = eng->Find("FlightLook");
        return go ? go->GetComponent<T>() : nullptr;
    }
    PlanetManager* Planets() const {
        auto* m = InstanceManager::Managers::instance;
        return m ? m->planetManager : nullptr;
    }
};

float Largest(Vec3 a, Vec3 b) {
    const Vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z});
}

}  // namespace

TEST_F(FlightLook, SkyOpensIntoSpaceWithoutAJumpAndTheTargetGrowsOnItsSide) {
    StrongRocket();
    LoadLevel();
    auto* sky = Look<AltitudeSky>();
    auto* body = Look<SkyPlanet>();
    ASSERT_TRUE(sky && body);
    EXPECT_EQ(sky->shown().space, 0.f);
    EventManager::OnLiftOff.Raise();
    AltitudeSky::Colors last = sky->shown();
    float lastRadius = 0, maxStep = 0, maxSpace = 0;
    int shown = 0, growthBreaks = 0;
    Planet* target = Planets()->TargetPlanet();
    // Climb until the landing starts (boosting now and then, which changes the speed).
    for (int f = 0; f < 60 * 40 && !First("OnRocketStartLanding"); ++f) {
        if (f == 120) EventManager::OnBoost.Raise(true);
        if (f == 300) EventManager::OnBoost.Raise(false);
        Step();
        const AltitudeSky::Colors& c = sky->shown();
        maxStep =
            std::max({maxStep, Largest(c.zenith, last.zenith), Largest(c.horizon, last.horizon),
                      Largest(c.ground, last.ground), std::fabs(c.space - last.space)});
        EXPECT_GE(c.space, last.space - 1e-6f) << "the rocket climbs, space only opens further";
        last = c;
        maxSpace = std::max(maxSpace, c.space);
        if (!body->showing()) continue;
        ++shown;
        // The camera's faint shake may nudge it by a hair, never shrink it visibly.
        if (body->angularRadius() < lastRadius * 0.995f) ++growthBreaks;
        lastRadius = std::max(lastRadius, body->angularRadius());
        // Drawn above the middle, on the side the planet is on; close in, when it fills the
        // top of the view, its centre may stand just past the top edge.
        const engine::Vec2 p = body->viewportPoint();
        EXPECT_GT(p.y, 0.5f) << "frame " << f;
        EXPECT_LT(p.y, 1.1f) << "frame " << f;
        const float side = target->transform()->position().x - Rocket()->transform()->position().x;
        if (std::fabs(side) > 2) {
            EXPECT_EQ(p.x > 0.5f, side > 0) << "frame " << f;
        }
    }
    ASSERT_TRUE(First("OnRocketStartLanding")) << "the strong rocket reaches the planet";
    EXPECT_LT(maxStep, 0.02f) << "the sky changes a little each frame, never jumps";
    EXPECT_GT(maxSpace, 0.95f) << "space is open well before the planet";
    EXPECT_GT(shown, 60 * 10);
    EXPECT_EQ(growthBreaks, 0) << "the planet in the sky only grows on the way up";
    EXPECT_GT(lastRadius, 0.1f);
    // The renderer reads the same colours from the sky material.
    ASSERT_TRUE(engine::RenderSettings::skybox);
    EXPECT_EQ(engine::RenderSettings::skybox->GetFloat("_SkySpace"), sky->shown().space);
}

TEST_F(FlightLook, StreaksFollowSpeedBoostAndThinOutWhenOverheated) {
    StrongRocket();
    LoadLevel();
    auto* look = Look<EngineLook>();
    ASSERT_TRUE(look);
    EXPECT_EQ(look->streaksShown(), 0) << "none on the pad";
    EventManager::OnLiftOff.Raise();
    Step(60 * 4);
    const int cruising = look->streaksShown();
    EXPECT_GT(cruising, 0);
    EventManager::OnBoost.Raise(true);
    Step(30);
    const int boosted = look->streaksShown();
    EXPECT_GT(boosted, cruising);
    EXPECT_GT(look->thrust(), 1.1f);
    EventManager::OnHeatMax.Raise();
    Step(20);  // the engine repairs itself half a second after the heat falls
    EXPECT_LT(look->streaksShown(), boosted / 2) << "overheated, the streaks thin out";
    EXPECT_LT(look->thrust(), 1.f);
}

TEST_F(FlightLook, OverheatRaisesTheToastOnceUntilTheEngineIsRepaired) {
    StrongRocket();
    LoadLevel();
    EventManager::OnLiftOff.Raise();
    Step(60);
    const std::string toast = Strings::Get(EngineLook::kOverheatText);
    auto toasts = [&] {
        int n = 0;
        for (const auto& r : raised)
            n += r.name == "OnMessageSent" && r.args.find(toast) != std::string::npos;
        return n;
    };
    EventManager::OnHeatMax.Raise();
    Step(5);
    EventManager::OnHeatMax.Raise();
    Step(5);
    EXPECT_EQ(toasts(), 1);
    EventManager::OnEngineRepaired.Raise();
    EventManager::OnHeatMax.Raise();
    Step(5);
    EXPECT_EQ(toasts(), 2) << "a second overheat warns again";
}

// The overheat line stands where it hides none of what the player steers by: the heat gauge
// with its bulb and its label at the top of the scale, and the boost button, on a tall phone
// and on a 16:9 one.
TEST_F(FlightLook, OverheatToastLeavesTheHeatGaugeAndTheBoostButtonInSight) {
    for (const auto& [width, height] : {std::pair{390, 844}, std::pair{360, 640}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        StrongRocket();
        game.Boot({.scene = 1, .frames = 30, .dt = kDt, .width = width, .height = height});
        eng = &game.engine();
        EventManager::OnLiftOff.Raise();
        Step(10);
        EventManager::OnHeatMax.Raise();
        Step(30);                                            // the line has grown to full size
        EventManager::OnHeatChanged.Raise(1.f, 1500, true);  // the label at the top of the scale
        auto box = [&](const std::string& path) {
            engine::GameObject* go = eng->Find(path);
            EXPECT_NE(go, nullptr) << path;
            auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
            return rt ? rt->ScreenRect() : engine::Rect{};
        };
        const engine::Rect toast = box("UI/Popups/Message");
        ASSERT_GT(toast.width, 0.f);
        const std::string overlay = "UI/Screens/Ingame/FlightOverlay/";
        for (const char* part :
             {"HeatIndicator", "HeatIndicator/Bulb", "HeatIndicator/Heat", "BoostButton/Button"}) {
            const engine::Rect r = box(overlay + part);
            const bool apart = r.xMax() <= toast.xMin() || toast.xMax() <= r.xMin() ||
                               r.yMax() <= toast.yMin() || toast.yMax() <= r.yMin();
            EXPECT_TRUE(apart) << part << " lies under the overheat line";
        }
    }
}

// A landing from below the planet: the swing and the descent take a couple of seconds, the
// rules' outcome is the same (the planet's own index, the merges), and the discovery popup
// opens within about three seconds of touchdown, with boosters to merge or without.
struct QuickLandingCase {
    const char* name;
    int boosterLevel, mergeLevel, merges;
};

class QuickLanding : public FlightLook, public ::testing::WithParamInterface<QuickLandingCase> {};

TEST_P(QuickLanding, IsShortAndTheDiscoveryFollowsTouchdownWithinThreeSeconds) {
    const QuickLandingCase& c = GetParam();
    store.SetInt("TutorialState", 10);
    for (const char* mount : {"Center", "BottomLeft", "BottomRight", "MiddleLeft1", "MiddleRight1"})
        store.SetInt(mount, c.boosterLevel);
    store.SetInt("MergeLevel", c.mergeLevel);
    LoadLevel();
    RocketController* rc = Rocket();
    Planet* target = Planets()->TargetPlanet();
    rc->transform()->SetPosition(target->transform()->position() +
                                 Vec3(0.6f, -0.8f, 0) * target->Data().triggerRadius);
    raised.clear();
    const double began = eng->time.time;
    EventManager::OnRocketStartLanding.Raise(target, rc);
    ASSERT_TRUE(StepUntil("OnNewPlanetDiscovered", 15));
    const double touchdown = First("OnLiftOffParticle")->time;
    EXPECT_LT(touchdown - began, 3.0) << "a short landing, not a slow drift";
    EXPECT_LT(First("OnNewPlanetDiscovered")->time - touchdown, 3.0);
    const Raised* landed = First("OnRocketLandedPlanet");
    ASSERT_TRUE(landed);
    EXPECT_EQ(landed->args.substr(landed->args.rfind(' ') + 1),
              std::to_string(target->Data().index));
    EXPECT_EQ(Count("OnMessageSent"), c.merges) << "one merge message per merged pair";
    // Feet first: the rocket stands upright on top of the planet.
    EXPECT_GT(rc->transform()->up().y, 0.999f);
    EXPECT_GT(rc->transform()->position().y, target->transform()->position().y);
}

INSTANTIATE_TEST_SUITE_P(FlightLook, QuickLanding,
                         ::testing::Values(QuickLandingCase{"NothingToMerge", 1, 4, 0},
                                           QuickLandingCase{"TwoPairsToMerge", 2, 2, 2}),
                         [](const auto& row) { return std::string(row.param.name); });
