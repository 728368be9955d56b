/*
 * Holds the flight's score and metres and mirrors the saved high score. Each SetScore call stores,
 * announces and then compares with the cached record, and a rocket spawn resets the flight's
 * values and reloads that record.
 */
#include "game/flight/ScoreManager.h"

#include <cmath>
#include <limits>

#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/rules/ShownDistance.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

// The cache starts from the saved value, so a score only beats what was really saved.
void ScoreManager::Awake() {
    HighScore();
}

void ScoreManager::OnEnable() {
    _subscriptions +=
        EventManager::OnRocketSpawned.Subscribe(Bind<&ScoreManager::OnRocketSpawnedHandler>(this));
}

void ScoreManager::OnDisable() {
    _subscriptions.Release();
}

int ScoreManager::MetresOfScore(int score, float scorePerUnit) {
    return rules::MetresFor(rules::HeightOfScore(score, static_cast<double>(scorePerUnit)));
}

int ScoreManager::ScoreOf(double metres) {
    // Floor rounds down, not toward zero: 12.9 gives 12 and -0.5 gives -1.
    const double m = std::floor(metres);
    if (!(m == m)) return 0;
    // The limits are checked before the cast, since converting an out-of-range double to int is
    // undefined.
    if (m >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (m <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(m);
}

void ScoreManager::SetScore(int value) {
    score = value;
    EventManager::OnScoreChanged.Raise(value);
    // With a record of 100, a score of 100 changes nothing, 101 saves and raises OnHighScoreBeat,
    // and 102 only saves.
    if (highScore < value) SetHighScore(value);
}

int ScoreManager::HighScore() {
    highScore = SaveManager::GetInt(SaveManager::HighScore, 0);
    return highScore;
}

void ScoreManager::SetHighScore(int value) {
    highScore = value;
    SaveManager::SetInt(SaveManager::HighScore, value);
    if (!isHighScoreBeat) {
        isHighScoreBeat = true;
        EventManager::OnHighScoreBeat.Raise();
    }
}

void ScoreManager::OnRocketSpawnedHandler(RocketController*) {
    isHighScoreBeat = false;
    score = 0;
    metres = 0;
    // The cache starts from the saved value, so only a score above it counts as beaten.
    HighScore();
}
