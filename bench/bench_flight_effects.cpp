// One frame of the climb with every flight effect at work: the sky opening into space and its
// clouds, the target planet drawn in the sky, nozzle glows and boost shock rings, the smoke
// trail sized by thrust, a full set of speed streaks and the nose glowing red near overheat.
#include <benchmark/benchmark.h>

#include "app/runner/GameApp.h"
#include "engine/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/rocket/FuelTankController.h"
#include "game/rocket/HeatShieldController.h"

namespace {

constexpr float kEffectsDt = 1.f / 60;

void BM_FlightFrameWithEveryEffect(benchmark::State& state) {
    GameAppOptions o;
    o.memoryStore = true;
    auto app = std::make_unique<GameApp>(o);
    for (int i = 0; i < 10; ++i) app->Frame(kEffectsDt);
    engine::Engine& eng = app->engine();
    Orrinth::Manager::EventManager::OnLiftOff.Raise();
    for (int i = 0; i < 240; ++i) app->Frame(kEffectsDt);  // up among the clouds
    const engine::Vec2 finger(static_cast<float>(eng.input.screenWidth) * 0.5f,
                              static_cast<float>(eng.input.screenHeight) * 0.4f);
    eng.input.Feed(true, finger);
    for (int i = 0; i < 60; ++i) app->Frame(kEffectsDt);  // boost on
    RocketController* rc = InstanceManager::Managers::instance->rocketManager->rocketController;
    FuelTankController* tank = rc->fuelTank;
    for (auto _ : state) {
        state.PauseTiming();
        tank->SetCurrentFuel(tank->fuelCapacity);  // the climb outlasts the measurement
        if (rc->heatShield) rc->heatShield->heatPercent = 0.95f;  // the nose glows red
        state.ResumeTiming();
        app->Frame(kEffectsDt);
    }
}
BENCHMARK(BM_FlightFrameWithEveryEffect)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
