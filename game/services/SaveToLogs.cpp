/*
 * Appends run statistics to the log asset, driven by flight events and by direct calls from other
 * components. Lift-off stores the start time and raises the count; running out of fuel or reaching
 * maximum heat both lead to FlightEnded, which appends the flight and play times. Without a log
 * asset, the values are dropped.
 */
#include "game/services/SaveToLogs.h"

#include "engine/Engine.h"
#include "game/core/EventManager.h"
#include "game/services/LogList.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void SaveToLogs::Awake() {
    instance = this;
}

void SaveToLogs::OnEnable() {
    _subscriptions += EventManager::OnLiftOff.Subscribe(Bind<&SaveToLogs::OnLiftOffHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&SaveToLogs::OnFuelEmptyHandler>(this));
    _subscriptions += EventManager::OnHeatMax.Subscribe(Bind<&SaveToLogs::OnHeatMaxHandler>(this));
}

void SaveToLogs::OnDisable() {
    _subscriptions.Release();
}

void SaveToLogs::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SaveToLogs::SaveScore(float value) {
    if (logs) logs->score.push_back(value);
}

void SaveToLogs::SaveHighScore(float value) {
    if (logs) logs->bestScore.push_back(value);
}

void SaveToLogs::SaveCurrency(float value) {
    if (logs) logs->currency.push_back(value);
}

void SaveToLogs::SaveFlyTime(float value) {
    if (logs) logs->flyTime.push_back(value);
}

void SaveToLogs::SavePlayTime() {
    // Unscaled time ignores the game's time scale, unlike the flight time, which is measured with
    // Time::time().
    if (logs) logs->playTime.push_back(engine::Time::unscaledTime());
}

void SaveToLogs::Increase() {
    if (logs) ++logs->liftOff;
}

void SaveToLogs::OnLiftOffHandler() {
    time = engine::Time::time();
    Increase();
}

void SaveToLogs::OnFuelEmptyHandler() {
    FlightEnded();
}

void SaveToLogs::OnHeatMaxHandler() {
    FlightEnded();
}

void SaveToLogs::FlightEnded() {
    // Relies on the start stored by OnLiftOffHandler: lift-off at 12 and an end at 30.5 record
    // 18.5.
    SaveFlyTime(engine::Time::time() - time);
    SavePlayTime();
}
