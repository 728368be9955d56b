// The UI pass on the CPU (walking the canvases, laying the labels out, building the vertices of
// the overlay and of the labels standing in the scene) and the glyph atlas's memory, at the size
// a phone's browser draws (390 x 844 CSS pixels at 1.5 pixels each).
//   BM_UiPassGarage      the garage standing still, one pass per iteration
//   BM_UiPassScreenTour  the settings and upgrade popups growing open and closing, then a lift
//                        off and the climb: one pass per frame of the tour; the counters give the
//                        atlas's size and glyphs when the tour is over
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/GameApp.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "engine/Engine.h"
#include "render/gl/UiRenderer.h"

namespace {

constexpr float kDt = 1.f / 60;
constexpr int kW = 585, kH = 1266;

// After the tutorial, landed on the first planet, a few parts on the rocket and the desk.
std::vector<std::pair<std::string, std::string>> Garage() {
    return {{"TutorialState", "int:10"},  {"is_tutorial_finished", "int:1"},
            {"currentPlanet", "int:1"},   {"targetPlanet", "int:2"},
            {"MergeLevel", "int:4"},      {"UserLevel", "int:2"},
            {"totalCurrency", "string:1840"}, {"totalDiamond", "string:35"},
            {"Center", "int:3"},          {"BottomLeft", "int:3"},
            {"BottomRight", "int:3"},     {"SlotType0", "int:3"},
            {"SlotLevel0", "int:2"},      {"SlotType1", "int:3"},
            {"SlotLevel1", "int:2"},      {"SlotType2", "int:2"},
            {"SlotLevel2", "int:3"}};
}

std::unique_ptr<GameApp> Boot() {
    GameAppOptions o;
    o.memoryStore = true;
    o.prefs = Garage();
    auto app = std::make_unique<GameApp>(o);
    app->engine().input.SetScreenSize(kW, kH);
    for (int i = 0; i < 30; ++i) app->Frame(kDt);
    return app;
}

void Pass(render::UiRenderer& ui, engine::Engine& eng) {
    ui.CollectWorld(eng, kW, kH);
    ui.CollectOverlay(eng);
    benchmark::DoNotOptimize(ui.vertexCount());
}

void Report(benchmark::State& state, render::UiRenderer& ui) {
    const render::GlyphAtlas& atlas = ui.glyphs();
    state.counters["atlas_KiB"] =
        static_cast<double>(atlas.width()) * atlas.height() * atlas.bytesPerTexel() / 1024.0;
    state.counters["glyphs"] = static_cast<double>(atlas.glyphCount());
}

void BM_UiPassGarage(benchmark::State& state) {
    auto app = Boot();
    render::UiRenderer ui;
    for (int i = 0; i < 10; ++i) {
        app->Frame(kDt);
        Pass(ui, app->engine());
    }
    for (auto _ : state) Pass(ui, app->engine());
    Report(state, ui);
}
BENCHMARK(BM_UiPassGarage)->Unit(benchmark::kMicrosecond);

void BM_UiPassScreenTour(benchmark::State& state) {
    const std::string in = "UI/Screens/Ingame/";
    const std::string text = "0.5 tap-object " + in + "Settings/OpenButton\n" +
                             "1.5 tap-object " + in + "Settings/Popup/Panel/CloseButton\n" +
                             "2.2 tap-object " + in + "Upgrades/OpenButton\n" +
                             "3.2 tap-object " + in + "Upgrades/Popup/CloseButton\n" +
                             "4.0 tap-object " + in + "Cockpit/LiftOffButton\n";
    std::vector<ScriptCommand> script;
    std::string error;
    if (!ParseScript(text, "tour", script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto app = Boot();
        render::UiRenderer ui;
        std::ostringstream err;
        ScriptPlayer player(app->engine(), script, "tour", "bench_text", err);
        state.ResumeTiming();
        double now = 0;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            state.PauseTiming();
            player.BeforeFrame(now, kDt);
            app->Frame(kDt);
            now += kDt;
            state.ResumeTiming();
            Pass(ui, app->engine());
        }
        state.PauseTiming();
        Report(state, ui);
        if (player.status() != 0) state.SkipWithError(err.str().c_str());
        app.reset();
        state.ResumeTiming();
    }
    // Seconds of UI pass per frame of the tour.
    state.counters["s_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 8 * 60,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiPassScreenTour)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
