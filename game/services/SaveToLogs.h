#pragma once
// Fills the play log while the game runs: the moment of each lift-off, flight and play times at
// the end of a flight, and the numbers other components hand it (score, best score, money).
#include "engine/Component.h"
#include "game/core/Subscriptions.h"

class LogList;

class SaveToLogs : public engine::Component {
public:
    /// The published component (null until the boot scene creates it).
    static inline SaveToLogs* instance = nullptr;
    /// The log asset written to (set in the scene).
    LogList* logs = nullptr;
    /// The game time of the last lift-off.
    float time = 0;

    /// Becomes the published instance.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Stops being the published instance.
    void OnDestroy() override;

    /// Records a flight's score.
    void SaveScore(float value);
    /// Records a beaten best score.
    void SaveHighScore(float value);
    /// Records a flight's earnings.
    void SaveCurrency(float value);
    /// Records a flight's duration.
    void SaveFlyTime(float value);
    /// Records the real time since the application started.
    void SavePlayTime();
    /// Adds one lift-off to the count.
    void Increase();

    void OnLiftOffHandler();
    void OnFuelEmptyHandler();
    void OnHeatMaxHandler();

private:
    void FlightEnded();
    Orrinth::Core::Subscriptions _subscriptions;
};
