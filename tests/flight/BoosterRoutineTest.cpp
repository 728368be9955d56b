// The boosters' stutter routines under a burst of heat events: they are stopped and restarted
// from inside event handlers, and must never resume a frame that is gone.
#include "tests/flight/FlightSceneFixture.h"

using Orrinth::Manager::EventManager;

TEST_F(FlightScene, StutterRoutinesSurviveABurstOfHeatEvents) {
    LoadLevel();
    EventManager::OnLiftOff.Raise();
    Step(60);
    EventManager::OnBoost.Raise(true);
    EventManager::OnBoost.Raise(true);
    EventManager::OnHeatMax.Raise();
    EventManager::OnBoost.Raise(false);
    EventManager::OnBoost.Raise(false);
    EventManager::OnBoost.Raise(true);
    EventManager::OnBoost.Raise(false);
    EventManager::OnEngineRepaired.Raise();
    EventManager::OnBoost.Raise(true);
    EventManager::OnPlanetZoomOut.Raise();
    EventManager::OnBoost.Raise(false);
    EventManager::OnFuelEmpty.Raise();
    EventManager::OnHeatMax.Raise();
    Step(240);
    SUCCEED();
}
