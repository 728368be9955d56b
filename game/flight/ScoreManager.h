#pragma once
// The flight's score (metres climbed) and the saved high score.
#include "engine/Component.h"
#include "game/core/Subscriptions.h"

class RocketController;

class ScoreManager : public engine::Component {
public:
    int score = 0;
    /// The last high score read or written.
    int highScore = 0;
    bool isHighScoreBeat = false;

    /// The flight's score.
    int Score() const { return score; }
    /// The metres the rocket stands above the pad, as every altitude label shows them.
    int metres = 0;
    int Metres() const { return metres; }
    /// Stores the metres shown for the rocket's height (before the score of the same frame).
    void SetMetres(int value) { metres = value; }
    /// The metres shown for the height at which a flight earning `scorePerUnit` per unit of
    /// height reaches `score`: where the best flight's marker stands.
    static int MetresOfScore(int score, float scorePerUnit);
    /// The whole metres of a climbed height, saturated to the int range (a huge multiplier never
    /// wraps the score negative; not-a-number reads as 0).
    static int ScoreOf(double metres);
    /// Stores the score, raises OnScoreChanged, and lifts the high score when it is beaten.
    void SetScore(int value);
    /// The saved "HighScore" (default 0).
    int HighScore();
    /// Saves the high score; the first time in a flight raises OnHighScoreBeat.
    void SetHighScore(int value);

    void OnRocketSpawnedHandler(RocketController* rc);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
