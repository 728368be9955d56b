/*
 * Places the record marker when a rocket spawns, then turns it into a label that follows the
 * rocket once the record is beaten. isHighScoreBeat and isFollowing must both be set for
 * LateUpdate to move it; running out of fuel clears only isFollowing, so the label stays where it
 * was. Score and metres come from the level's ScoreManager, and 0 stands in when it is absent.
 */
#include "game/flight/HighScoreController.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/Strings.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/SceneLookup.h"
#include "game/flight/ScoreManager.h"
#include "game/rules/ShownDistance.h"
#include "game/services/SaveToLogs.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void HighScoreController::OnEnable() {
    _subscriptions += EventManager::OnRocketSpawned.Subscribe(
        Bind<&HighScoreController::OnRocketSpawnedHandler>(this));
    _subscriptions += EventManager::OnHighScoreBeat.Subscribe(
        Bind<&HighScoreController::OnHighScoreBeatHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&HighScoreController::OnFuelEmptyHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&HighScoreController::OnRocketStartLandingHandler>(this));
}

void HighScoreController::OnDisable() {
    _subscriptions.Release();
}

float HighScoreController::LineHeight(int highScore, float scorePerUnit) {
    // The score grows by scorePerUnit with every unit of height, so this is the height at which
    // the record falls; a broken rate leaves the line at the plain score.
    if (!(scorePerUnit > 0) || !std::isfinite(scorePerUnit)) {
        // Zero, negative, NaN and infinite rates all end here: NaN fails the comparison with 0,
        // infinity the finite test.
        engine::Log::Warn(
            "HighScoreController: a score rate of " + std::to_string(scorePerUnit) +
            " per unit of height has no meaning; the line stands at the plain high score");
        scorePerUnit = 1;
    }
    return static_cast<float>(rules::HeightOfScore(highScore, static_cast<double>(scorePerUnit)));
}

void HighScoreController::OnRocketSpawnedHandler(RocketController* rc) {
    rocketController = rc;
    auto* m = SceneManagers();
    const int highScore = m && m->scoreManager ? m->scoreManager->HighScore() : 0;
    // Without a record the scale is left as it was.
    if (highScore > 0) transform()->SetLocalScale(engine::Vec3(1));
    // Without a rocket, a rate of 1 puts the line at the plain score.
    const float rate = rc ? rc->ScorePerUnit() : 1.f;
    const float height = LineHeight(highScore, rate);
    // Straight up the world's y axis from the origin.
    transform()->SetPosition(engine::Vec3(0, 1, 0) * height);
    if (highScoreTxt)
        highScoreTxt->text = Strings::Format(
            "flight.best", {std::to_string(rules::MetresFor(static_cast<double>(height)))});
}

void HighScoreController::OnHighScoreBeatHandler() {
    if (confetti) confetti->Play();
    // From here on the position set at spawn is overwritten every frame.
    isHighScoreBeat = isFollowing = true;
    auto* m = SceneManagers();
    if (SaveToLogs::instance && m && m->scoreManager)
        SaveToLogs::instance->SaveHighScore(static_cast<float>(m->scoreManager->HighScore()));
}

void HighScoreController::LateUpdate() {
    if (!isHighScoreBeat || !isFollowing || !rocketController) return;
    auto* m = SceneManagers();
    const int metres = m && m->scoreManager ? m->scoreManager->Metres() : 0;
    // The text is rebuilt only when the whole metre count changes; _shownMetres starts at -1, so
    // even 0 metres gets written.
    if (highScoreTxt && metres != _shownMetres) {
        _shownMetres = metres;
        highScoreTxt->text = Strings::Format("flight.best", {std::to_string(metres)});
    }
    // The offset is in world space, so the label stays directly above a tilting rocket instead of
    // swinging round with it.
    transform()->SetPosition(rocketController->transform()->position() + engine::Vec3(0, 7.2f, 0));
}

void HighScoreController::ResetLine() {
    transform()->SetParent(nullptr);
    // With no parent left, zero angles mean level in the world.
    transform()->SetEulerAngles(engine::Vec3(0, 0, 0));
}

void HighScoreController::OnFuelEmptyHandler() {
    // Levels the label at its last position; clearing the flag then stops LateUpdate from moving
    // it.
    ResetLine();
    isFollowing = false;
}

void HighScoreController::OnRocketStartLandingHandler(Planet*, RocketController*) {
    gameObject()->SetActive(false);
}

// May return null, so callers check. The reference is looked up again once the managers it held
// are gone, and it is mutable so that this const method can refill it.
InstanceManager::Managers* HighScoreController::SceneManagers() const {
    if (!_level) _level = InstanceManager::Managers::instance;
    return _level.get();
}
