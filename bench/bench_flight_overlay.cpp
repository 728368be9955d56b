// One frame of the climb with the whole flight overlay and the camera rig at work: the boost
// gauge held under the finger and full, the thermometer and its warning, the altitude gauge
// and ruler, the speed lines, the growing flames, the smoke trail and the follow shot.
#include <benchmark/benchmark.h>

#include "app/runner/GameApp.h"
#include "engine/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/rocket/FuelTankController.h"

namespace {

constexpr float kDt = 1.f / 60;

void BM_FlightFrameWithGaugesAndCameraRig(benchmark::State& state) {
    GameAppOptions o;
    o.memoryStore = true;
    auto app = std::make_unique<GameApp>(o);
    for (int i = 0; i < 10; ++i) app->Frame(kDt);
    engine::Engine& eng = app->engine();
    Orrinth::Manager::EventManager::OnLiftOff.Raise();
    for (int i = 0; i < 120; ++i) app->Frame(kDt);  // past the lift-off tilt and the blend
    // Hold the screen: the gauge fills and boost comes on (heat rises, speed lines, flames).
    const engine::Vec2 finger(static_cast<float>(eng.input.screenWidth) * 0.5f,
                              static_cast<float>(eng.input.screenHeight) * 0.4f);
    eng.input.Feed(true, finger);
    for (int i = 0; i < 60; ++i) app->Frame(kDt);
    FuelTankController* tank =
        InstanceManager::Managers::instance->rocketManager->rocketController->fuelTank;
    for (auto _ : state) {
        state.PauseTiming();
        tank->SetCurrentFuel(tank->fuelCapacity);  // the climb outlasts the measurement
        state.ResumeTiming();
        app->Frame(kDt);
    }
}
BENCHMARK(BM_FlightFrameWithGaugesAndCameraRig)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
