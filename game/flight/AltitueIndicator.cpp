#include "game/flight/AltitueIndicator.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/DistanceManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/flight/ScoreManager.h"
#include "game/rules/ShownDistance.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

// Subscribed once before the first frame, while the gauge is still hidden, so the lift-off
// reaches it; dropped when it is hidden again at the end of the powered flight.
void AltitueIndicator::Start() {
    gameObject()->SetActive(false);
    auto* m = SceneManagers();
    if (highScoreTxt) {
        // The best flight in metres: the height at which this flight beats its score.
        const RocketController* rc =
            m && m->rocketManager ? m->rocketManager->rocketController : nullptr;
        const int best = m && m->scoreManager ? m->scoreManager->HighScore() : 0;
        highScoreTxt->text =
            std::to_string(ScoreManager::MetresOfScore(best, rc ? rc->ScorePerUnit() : 1.f)) + "m";
    }
    Subscribe();
}

void AltitueIndicator::Subscribe() {
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&AltitueIndicator::OnLiftOffHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&AltitueIndicator::OnFuelEmptyHandler>(this));
    _subscriptions +=
        EventManager::OnHeatMax.Subscribe(Bind<&AltitueIndicator::OnHeatMaxHandler>(this));
    _subscriptions += EventManager::OnScoreChanged.Subscribe(
        Bind<&AltitueIndicator::OnScoreChangedHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&AltitueIndicator::OnRocketStartLandingHandler>(this));
}

void AltitueIndicator::OnDisable() {
    _subscriptions.Release();
}

void AltitueIndicator::OnLiftOffHandler() {
    gameObject()->SetActive(true);
    auto* m = SceneManagers();
    if (targetTxt && m && m->distanceManager)
        targetTxt->text = std::to_string(rules::MetresFor(
                              static_cast<double>(m->distanceManager->TargetDistance()))) +
                          "m";
}

void AltitueIndicator::Hide() {
    gameObject()->SetActive(false);
}

void AltitueIndicator::OnScoreChangedHandler(int value) {
    score = value;
    // The label shows the metres climbed, in the unit of the planet pointer; the score itself
    // (what the flight earns) only drives the ruler.
    auto* m = SceneManagers();
    const int metres = m && m->scoreManager ? m->scoreManager->Metres() : value;
    if (scoreTxt && metres != _shownMetres) {
        _shownMetres = metres;
        scoreTxt->text = std::to_string(metres) + "m";
    }
}

void AltitueIndicator::Update() {
    const float offset = OffsetFor(score);
    if (material) material->mainTextureOffset = engine::Vec2(0, offset);
    // The ticks slide down as the texture scrolls, wrapping round the ruler.
    const float frac = offset - std::floor(offset);
    const size_t n = rulerTicks.size();
    for (size_t i = 0; i < n; ++i) {
        if (!rulerTicks[i]) continue;
        float u = static_cast<float>(i) / static_cast<float>(n) - frac;
        u -= std::floor(u);
        rulerTicks[i]->SetAnchoredPosition(engine::Vec2(0, u * rulerHeight));
    }
}

InstanceManager::Managers* AltitueIndicator::SceneManagers() const {
    if (!_level) _level = InstanceManager::Managers::instance;
    return _level.get();
}
