// The level scene as the player meets it: one frame in flight, and a full reload of the scene
// (what every retry and every landing costs).
#include <benchmark/benchmark.h>

#include "app/runner/GameApp.h"
#include "game/core/EventManager.h"

// Under callgrind (`valgrind --tool=callgrind --collect-atstart=no bench_level`) only the
// measured flight frames are counted, so the instructions per frame can be read off directly.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

constexpr float kDt = 1.f / 60;

std::unique_ptr<GameApp> Boot() {
    GameAppOptions o;
    o.memoryStore = true;
    auto app = std::make_unique<GameApp>(o);
    for (int i = 0; i < 10; ++i) app->Frame(kDt);
    return app;
}

void BM_FlightFrame(benchmark::State& state) {
    auto app = Boot();
    Orrinth::Manager::EventManager::OnLiftOff.Raise();
    for (int i = 0; i < 120; ++i) app->Frame(kDt);  // past the lift-off tilt, rising
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) app->Frame(kDt);
    CALLGRIND_STOP_INSTRUMENTATION;
}
// 600 frames: ten seconds of flight, all of it before the fuel runs out.
BENCHMARK(BM_FlightFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_LevelSceneReload(benchmark::State& state) {
    auto app = Boot();
    for (auto _ : state) {
        app->engine().LoadScene(1);
        app->Frame(kDt);  // the load completes at the start of this frame
    }
}
BENCHMARK(BM_LevelSceneReload)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
