// The flight overlay and its numbers on the real level scene: the target distance floor, the
// thermometer's label, the high score beaten once per flight, boost by holding the screen and
// the refused extra-fuel offer.
#include <cmath>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/economy/EconomyData.h"
#include "game/flight/AltitueIndicator.h"
#include "game/flight/BoostSliderController.h"
#include "game/flight/DistanceManager.h"
#include "game/flight/ExtraFuelButton.h"
#include "game/flight/HeatIndicator.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/flight/ScoreManager.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/FuelTankController.h"
#include "game/rules/ShownDistance.h"
#include "tests/flight/FlightSceneFixture.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

namespace {

using Gauges = FlightScene;

std::string ImpactsJson(float each) {
    std::string list;
    for (int l = 0; l <= 23; ++l) list += (l ? "," : "") + std::to_string(l == 0 ? 0.f : each);
    return "{\"moduleLevelImpacts\": [" + list + "]}";
}

}  // namespace

TEST_F(Gauges, TargetDistanceIsTheSumOfPartImpactsButNeverBelowSixty) {
    LoadLevel();
    DistanceManager* distance = InstanceManager::Managers::instance->distanceManager;
    RocketController* rc = Rocket();
    // Parts on the rocket; empty mounts add the level-0 entry (0 here).
    int parts = rc->fuelTank->Level() > 0 ? 1 : 0;
    for (auto* list : {&rc->midBoosters, &rc->leftBoosters, &rc->rightBoosters})
        for (BoosterController* b : *list) parts += b->Level() > 0 ? 1 : 0;
    ASSERT_GT(parts, 1);
    struct Case {
        float impact;
        float expected;
    };
    // Planet 0 scales by its multiplier; read it rather than assume it.
    const float k =
        InstanceManager::Managers::instance->planetManager->CurrentData().moduleImpactMultiplier;
    const std::vector<float> shipped = distance->moduleLevelImpacts;
    for (const Case c : {Case{1.f, 60.f}, Case{0.f, 60.f},
                         Case{100.f, std::max(60.f, 100.f * static_cast<float>(parts) * k)}}) {
        distance->moduleLevelImpacts =
            EconomyData::Parse(ImpactsJson(c.impact), "test").ModuleLevelImpacts();
        raised.clear();
        distance->CalculateTargetDistance();
        SCOPED_TRACE(c.impact);
        EXPECT_FLOAT_EQ(distance->TargetDistance(), c.expected);
        ASSERT_NE(First("OnEstimatedRange"), nullptr);
        EXPECT_FLOAT_EQ(std::stof(First("OnEstimatedRange")->args), c.expected);
        distance->moduleLevelImpacts = shipped;
    }
}

// A rocket swapped in the shop is gone before the next one spawns; a part change in between
// leaves the target distance as it was instead of reading the old rocket.
TEST_F(Gauges, TargetDistanceIgnoresARocketThatIsGone) {
    LoadLevel();
    DistanceManager* distance = InstanceManager::Managers::instance->distanceManager;
    const float before = distance->TargetDistance();
    engine::Destroy(Rocket()->gameObject());
    Step(1);
    raised.clear();
    EventManager::OnRocketModuleChanged.Raise();
    distance->CalculateTargetDistance();
    EXPECT_FLOAT_EQ(distance->TargetDistance(), before);
    EXPECT_EQ(First("OnEstimatedRange"), nullptr);
}

TEST_F(Gauges, HeatLabelShowsTheShieldTemperatureAndRidesUpWithTheFill) {
    LoadLevel();
    engine::GameObject* gauge = Overlay("HeatIndicator");
    ASSERT_NE(gauge, nullptr);
    auto* heat = gauge->GetComponent<HeatIndicator>();
    struct Case {
        float percent;
        int level;
        const char* degrees;  // "" = no label
        float alpha;
    };
    for (const Case c :
         {Case{0.05f, 2, "", 0.25f}, Case{0.5f, 2, "1000", 1.f}, Case{1.f, 0, "1000", 1.f},
          Case{1.f, 3, "2500", 1.f}, Case{0.25f, 1, "375", 1.f}}) {
        SCOPED_TRACE(c.percent);
        EventManager::OnHeatChanged.Raise(c.percent, c.level, true);
        EXPECT_NEAR(heat->canvasGroup->alpha, c.alpha, 1e-5);
        const engine::Vec2 at = heat->heat->rectTransform()->anchoredPosition();
        EXPECT_FLOAT_EQ(at.x, -150.f);
        if (std::string(c.degrees).empty()) {
            EXPECT_EQ(heat->heat->text, "");
            EXPECT_FLOAT_EQ(heat->heatFill->fillAmount(), 0.f);
            EXPECT_FLOAT_EQ(at.y, 0.f);
        } else {
            EXPECT_EQ(heat->heat->text, std::string(c.degrees) + "°C");
            EXPECT_FLOAT_EQ(heat->heatFill->fillAmount(), c.percent);
            EXPECT_FLOAT_EQ(at.y, c.percent * 1000.f);
        }
    }
    EventManager::OnHeatReset.Raise();
    EXPECT_EQ(heat->heat->text, "");
    EventManager::OnGameSucceeded.Raise();
    EXPECT_FALSE(gauge->activeSelf());
}

TEST_F(Gauges, HighScoreIsBeatenOncePerFlightAndSaved) {
    SaveManager::SetInt(SaveManager::HighScore, 500);
    LoadLevel();
    ScoreManager* score = InstanceManager::Managers::instance->scoreManager;
    raised.clear();
    for (int v : {100, 499, 500}) score->SetScore(v);
    EXPECT_EQ(Count("OnHighScoreBeat"), 0);
    EXPECT_EQ(SaveManager::GetInt(SaveManager::HighScore, 0), 500);
    for (int v : {501, 502, 800}) score->SetScore(v);
    EXPECT_EQ(Count("OnHighScoreBeat"), 1);
    EXPECT_EQ(SaveManager::GetInt(SaveManager::HighScore, 0), 800);
    EXPECT_EQ(Count("OnScoreChanged"), 6);

    // The next flight starts from the new best: only a score above 800 counts.
    EventManager::OnRocketSpawned.Raise(Rocket());
    EXPECT_EQ(score->Score(), 0);
    score->SetScore(800);
    EXPECT_EQ(Count("OnHighScoreBeat"), 1);
    score->SetScore(801);
    EXPECT_EQ(Count("OnHighScoreBeat"), 2);
}

TEST_F(Gauges, AltitudeGaugeShowsFromLiftOffWithScoreBestAndTarget) {
    SaveManager::SetInt(SaveManager::HighScore, 321);
    LoadLevel();
    engine::GameObject* gauge = Overlay("Altitude");
    ASSERT_NE(gauge, nullptr);
    EXPECT_FALSE(gauge->activeSelf());
    auto* altitude = gauge->GetComponent<AltitueIndicator>();
    // Everything in the planet pointer's metres, five to a unit of height: the best flight of
    // 321 points from the home planet (a point a unit) stood 1605 m up.
    EXPECT_EQ(altitude->highScoreTxt->text, "1605m");
    EventManager::OnLiftOff.Raise();
    Step(120);
    EXPECT_TRUE(gauge->activeSelf());
    const int s = InstanceManager::Managers::instance->scoreManager->Score();
    EXPECT_GT(s, 0);
    const RocketController* rc =
        InstanceManager::Managers::instance->rocketManager->rocketController;
    EXPECT_EQ(altitude->scoreTxt->text, std::to_string(rules::MetresFor(rc->previousHeight)) + "m");
    const float target = InstanceManager::Managers::instance->distanceManager->TargetDistance();
    EXPECT_EQ(altitude->targetTxt->text, std::to_string(rules::MetresFor(target)) + "m");
    EXPECT_FLOAT_EQ(altitude->material->mainTextureOffset.y, AltitueIndicator::OffsetFor(s));
    EXPECT_FLOAT_EQ(AltitueIndicator::OffsetFor(1000), 1.f);
}

// A hold on the open screen in flight: after the 0.2 s pop-in the gauge fills in 0.75 s, then
// boost switches on; letting go switches it off.
TEST_F(Gauges, HoldingTheScreenInFlightBoostsAndReleasingStops) {
    LoadLevel();
    // A press before lift-off drains instead of filling.
    EventManager::OnPressed.Raise(true);
    Step(120);
    EventManager::OnPressed.Raise(false);
    EXPECT_EQ(Count("OnBoost", "true"), 0);

    EventManager::OnLiftOff.Raise();
    Step(90);
    raised.clear();
    const engine::Vec2 point(static_cast<float>(eng->input.screenWidth) * 0.5f,
                             static_cast<float>(eng->input.screenHeight) * 0.4f);
    eng->input.Feed(true, point);
    Step();
    ASSERT_NE(First("OnPressed", "true"), nullptr) << "the hold reached the game, not a widget";
    const double pressed = First("OnPressed", "true")->time;
    ASSERT_TRUE(StepUntil("OnBoost", 2, "true"));
    EXPECT_NEAR(First("OnBoost", "true")->time - pressed, 0.95, 0.05);
    EXPECT_TRUE(Rocket()->_isBoostActive);
    // The gauge sits above the finger, within the middle of the screen.
    auto* slider = Overlay("BoostSlider")->GetComponent<BoostSliderController>();
    EXPECT_TRUE(slider->boostSliderCanvas->enabled());
    const engine::Vec2 panel = slider->boostSliderPanel->screenPosition();
    EXPECT_NEAR(panel.x, point.x, 2.f);
    EXPECT_NEAR(panel.y, point.y + 0.035f * static_cast<float>(eng->input.screenHeight), 2.f);

    eng->input.Feed(false, point);
    Step();
    EXPECT_EQ(Count("OnBoost", "false"), 1);
    EXPECT_FALSE(Rocket()->_isBoostActive);
    Step(60);
    EXPECT_FALSE(slider->boostSliderCanvas->enabled());
}

TEST_F(Gauges, ReleasingBeforeTheGaugeIsFullNeverSwitchesBoost) {
    LoadLevel();
    EventManager::OnLiftOff.Raise();
    Step(30);
    raised.clear();
    auto* slider = Overlay("BoostSlider")->GetComponent<BoostSliderController>();
    EventManager::OnPressed.Raise(true);
    Step(12 + 30);  // the pop-in, then about 0.5 s of filling
    const float fill = slider->boostFillImage->fillAmount();
    EXPECT_GT(fill, 0.5f);
    EXPECT_LT(fill, 0.8f);
    EventManager::OnPressed.Raise(false);
    EXPECT_NEAR(slider->duration, fill * 0.2f, 1e-5);
    Step(30);
    EXPECT_EQ(Count("OnBoost"), 0);
    EXPECT_FLOAT_EQ(slider->boostFillImage->fillAmount(), 0.f);
    // Once the fuel is gone the gauge is switched off for good.
    EventManager::OnFuelEmpty.Raise();
    raised.clear();
    EventManager::OnPressed.Raise(true);
    Step(120);
    EXPECT_EQ(Count("OnBoost", "true"), 0);
}

struct ExtraFuel : FlightScene, ::testing::WithParamInterface<int> {};

// With no rewarded video ready the offer stays open, grants nothing and shows "NotReady"; on
// the home planet it never opens at all.
TEST_P(ExtraFuel, LowFuelOfferIsRefusedWithoutAVideo) {
    const int planet = GetParam();
    SaveManager::SetInt(SaveManager::currentPlanet, planet);
    LoadLevel();
    auto* offer = Overlay("ExtraFuel")->GetComponent<ExtraFuelButton>();
    FuelTankController* tank = Rocket()->fuelTank;
    EventManager::OnLiftOff.Raise();
    Step(60);
    tank->SetCurrentFuel(tank->fuelCapacity * 0.19f);
    Step(30);
    EXPECT_TRUE(offer->isExtraFuelButtonShow);
    if (planet == 0) {
        EXPECT_FALSE(offer->IsOpen());
        return;
    }
    ASSERT_TRUE(offer->IsOpen());
    const std::string percent = offer->percentText->text;
    EXPECT_TRUE(percent == "+20%" || percent == "+30%") << percent;

    raised.clear();
    const float before = tank->CurrentFuel();
    engine::GameObject* claim = Overlay("ExtraFuel/Popup/Claim");
    ASSERT_NE(claim, nullptr);
    const engine::Rect r = claim->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    eng->input.Feed(true, centre);
    Step();
    eng->input.Feed(false, centre);
    Step(2);
    EXPECT_EQ(Count("OnExtraFuelRewardedWatched"), 0);
    EXPECT_EQ(Count("OnPressed"), 0) << "the tap belonged to the popup";
    EXPECT_LT(tank->CurrentFuel(), before);
    EXPECT_TRUE(offer->IsOpen());
    EXPECT_EQ(claim->GetComponent<engine::Animator>()->lastTrigger(), "NotReady");

    ASSERT_TRUE(StepUntil("OnFuelEmpty", 10));
    Step(30);
    EXPECT_FALSE(offer->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Flights, ExtraFuel, ::testing::Values(0, 1), [](const auto& row) {
    return row.param == 0 ? "HomePlanet" : "PlanetOne";
});
