#include "game/flight/HighScoreController.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/ScoreManager.h"
#include "game/services/SaveToLogs.h"
#include "game/core/Strings.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;


void HighScoreController::OnEnable() {
    EventManager::OnRocketSpawned += Bind<&HighScoreController::OnRocketSpawnedHandler>(this);
    EventManager::OnHighScoreBeat += Bind<&HighScoreController::OnHighScoreBeatHandler>(this);
    EventManager::OnFuelEmpty += Bind<&HighScoreController::OnFuelEmptyHandler>(this);
    EventManager::OnRocketStartLanding +=
        Bind<&HighScoreController::OnRocketStartLandingHandler>(this);
}

void HighScoreController::OnDisable() {
    EventManager::OnRocketSpawned -= Bind<&HighScoreController::OnRocketSpawnedHandler>(this);
    EventManager::OnHighScoreBeat -= Bind<&HighScoreController::OnHighScoreBeatHandler>(this);
    EventManager::OnFuelEmpty -= Bind<&HighScoreController::OnFuelEmptyHandler>(this);
    EventManager::OnRocketStartLanding -=
        Bind<&HighScoreController::OnRocketStartLandingHandler>(this);
}

float HighScoreController::LineHeight(int highScore) {
    const auto* m = InstanceManager::Managers::instance;
    const PlanetManager* planets = m ? m->planetManager : nullptr;
    const int index = planets ? planets->GetCurrentPlanetIndex() : 0;
    float k = 1;
    if (planets && index > 0) {
        const float previous = planets->Data(index - 1).moduleImpactMultiplier;
        const float current = planets->Data(index).moduleImpactMultiplier;
        k = current != 0 ? previous / current : 0.f;
        // A zero multiplier in the planet data has no meaningful ratio: keep the plain height.
        if (!(k > 0) || !std::isfinite(k)) {
            engine::Log::Warn("HighScoreController: impact multipliers " +
                              std::to_string(previous) + " / " + std::to_string(current) +
                              " give no height ratio; the line stands at the plain high score");
            k = 1;
        }
    }
    return static_cast<float>(highScore) / k;
}

void HighScoreController::OnRocketSpawnedHandler(RocketController* rc) {
    rocketController = rc;
    auto* m = SceneManagers();
    const int highScore = m && m->scoreManager ? m->scoreManager->HighScore() : 0;
    if (highScore > 0) transform()->SetLocalScale(engine::Vec3(1));
    transform()->SetPosition(engine::Vec3(0, 1, 0) * LineHeight(highScore));
    if (highScoreTxt) highScoreTxt->text = Strings::Format("flight.best", {std::to_string(highScore)});
}

void HighScoreController::OnHighScoreBeatHandler() {
    if (confetti) confetti->Play();
    isHighScoreBeat = isFollowing = true;
    auto* m = SceneManagers();
    if (SaveToLogs::instance && m && m->scoreManager)
        SaveToLogs::instance->SaveHighScore(static_cast<float>(m->scoreManager->HighScore()));
}

void HighScoreController::LateUpdate() {
    if (!isHighScoreBeat || !isFollowing || !rocketController) return;
    auto* m = SceneManagers();
    const int score = m && m->scoreManager ? m->scoreManager->Score() : 0;
    if (highScoreTxt) highScoreTxt->text = Strings::Format("flight.best", {std::to_string(score)});
    transform()->SetPosition(rocketController->transform()->position() + engine::Vec3(0, 7.2f, 0));
}

void HighScoreController::ResetLine() {
    transform()->SetParent(nullptr);
    transform()->SetEulerAngles(engine::Vec3(0, 0, 0));
}

void HighScoreController::OnFuelEmptyHandler() {
    ResetLine();
    isFollowing = false;
}

void HighScoreController::OnRocketStartLandingHandler(Planet*, RocketController*) {
    gameObject()->SetActive(false);
}

InstanceManager::Managers* HighScoreController::SceneManagers() const {
    if (!_level) _level = InstanceManager::Managers::instance;
    return _level.get();
}
