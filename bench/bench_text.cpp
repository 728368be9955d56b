// The UI pass on the CPU (walking the canvases, laying the labels out, building the vertices of
// the overlay and of the labels standing in the scene) and the glyph atlas's memory, at the size
// a phone's browser draws (390 x 844 CSS pixels at 1.5 pixels each).
//   BM_UiPassGarage      the garage standing still, one pass per iteration
//   BM_UiPassGarageFirst the garage's first pass with a new renderer: every glyph on the screen
//                        rasterised (minus BM_UiPassGarage: the first frame's rasterising)
//   BM_GlyphFirstUse     a glyph's first use: rasterised into the atlas
//   BM_GlyphField/0,1    one glyph's field alone: from fine coverage (0, the atlas's way) or
//                        measured from the outline (1, the reference)
//   BM_UiPassScreenTour* the settings and upgrade popups growing open and closing, then a lift
//                        off and the climb: one pass per frame of the tour, with a new renderer
//                        (Cold: every glyph rasterised on the way) or one that has seen the tour
//                        (Warm); the counters give the atlas's size and glyphs after it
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
#include "render/text/FontFace.h"
#include "render/text/GlyphAtlas.h"
#include "render/text/TextLayout.h"

namespace {

constexpr float kDt = 1.f / 60;
constexpr int kW = 585, kH = 1266;

// After the tutorial, landed on the first planet, a few parts on the rocket and the desk.
std::vector<std::pair<std::string, std::string>> Garage() {
    return {{"TutorialState", "int:10"},
            {"is_tutorial_finished", "int:1"},
            {"currentPlanet", "int:1"},
            {"targetPlanet", "int:2"},
            {"MergeLevel", "int:4"},
            {"UserLevel", "int:2"},
            {"totalCurrency", "string:1840"},
            {"totalDiamond", "string:35"},
            {"Center", "int:3"},
            {"BottomLeft", "int:3"},
            {"BottomRight", "int:3"},
            {"SlotType0", "int:3"},
            {"SlotLevel0", "int:2"},
            {"SlotType1", "int:3"},
            {"SlotLevel1", "int:2"},
            {"SlotType2", "int:2"},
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
    const size_t built = ui.layoutsBuilt();
    for (auto _ : state) Pass(ui, app->engine());
    Report(state, ui);
    state.counters["layouts_per_pass"] =
        static_cast<double>(ui.layoutsBuilt() - built) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiPassGarage)->Unit(benchmark::kMicrosecond);

// The garage's first frame: a new renderer meets every glyph on the screen at once.
void BM_UiPassGarageFirst(benchmark::State& state) {
    auto app = Boot();
    for (auto _ : state) {
        state.PauseTiming();
        auto ui = std::make_unique<render::UiRenderer>();
        state.ResumeTiming();
        Pass(*ui, app->engine());
        state.PauseTiming();
        Report(state, *ui);
        ui.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UiPassGarageFirst)->Iterations(20)->Unit(benchmark::kMillisecond);

// One glyph rasterised into the atlas the first time it shows (a common character each).
void BM_GlyphFirstUse(benchmark::State& state) {
    const std::string text =
        "购买零件发射等级升级火箭设置声音振动领取不用了越靠中间奖励多燃料耗尽最好成绩";
    const std::vector<uint32_t> cps = render::TextLayout::DecodeUtf8(text);
    size_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        render::GlyphAtlas atlas(render::GlyphAtlas::FullFontPath());
        state.ResumeTiming();
        for (uint32_t cp : cps) benchmark::DoNotOptimize(atlas.Get(cp).advance);
        n += cps.size();
    }
    state.counters["per_glyph"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GlyphFirstUse)->Unit(benchmark::kMillisecond);

void BM_GlyphField(benchmark::State& state) {
    render::FontFace face;
    face.Load(render::GlyphAtlas::FullFontPath());
    std::vector<int> glyphs;
    for (uint32_t cp : render::TextLayout::DecodeUtf8("购买零件发射等级升级火箭设置声音AZgw08：°"))
        glyphs.push_back(face.FindGlyph(cp));
    const bool outline = state.range(0) == 1;
    std::vector<uint8_t> field;
    render::GlyphMetrics box;
    size_t n = 0;
    for (auto _ : state) {
        const int g = glyphs[n++ % glyphs.size()];
        constexpr float size = render::GlyphAtlas::kRasterSize;
        if (outline)
            face.RasterizeSdfFromOutline(g, size, render::GlyphAtlas::kSpread,
                                         render::GlyphAtlas::kStepsPerTexel, field, box);
        else
            face.RasterizeSdf(g, size, render::GlyphAtlas::kSpread,
                              render::GlyphAtlas::kStepsPerTexel, field, box);
        benchmark::DoNotOptimize(field.data());
    }
}
BENCHMARK(BM_GlyphField)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::vector<ScriptCommand> TourScript() {
    const std::string in = "UI/Screens/Ingame/";
    const std::string text = "0.5 tap-object " + in + "Settings/OpenButton\n" + "1.5 tap-object " +
                             in + "Settings/Popup/Panel/CloseButton\n" + "2.2 tap-object " + in +
                             "Upgrades/OpenButton\n" + "3.2 tap-object " + in +
                             "Upgrades/Popup/CloseButton\n" + "4.0 tap-object " + in +
                             "Cockpit/LiftOffButton\n";
    std::vector<ScriptCommand> script;
    std::string error;
    ParseScript(text, "tour", script, error);
    return script;
}

constexpr int kTourFrames = 8 * 60;

// One tour with `ui`, timing only its passes (`state` null: a warm-up, untimed).
void Tour(benchmark::State* state, render::UiRenderer& ui) {
    auto pause = [&] {
        if (state) state->PauseTiming();
    };
    auto resume = [&] {
        if (state) state->ResumeTiming();
    };
    pause();
    auto app = Boot();
    std::ostringstream err;
    ScriptPlayer player(app->engine(), TourScript(), "tour", "bench_text", err);
    resume();
    double now = 0;
    for (int frame = 0; frame < kTourFrames; ++frame) {
        pause();
        player.BeforeFrame(now, kDt);
        app->Frame(kDt);
        now += static_cast<double>(kDt);
        resume();
        Pass(ui, app->engine());
    }
    pause();
    if (player.status() != 0 && state) state->SkipWithError(err.str().c_str());
    app.reset();
    resume();
}

void PerFrame(benchmark::State& state) {
    // Seconds of UI pass per frame of the tour.
    state.counters["s_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTourFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A new renderer each tour: every glyph is rasterised on the way.
void BM_UiPassScreenTourCold(benchmark::State& state) {
    for (auto _ : state) {
        render::UiRenderer ui;
        Tour(&state, ui);
        Report(state, ui);
    }
    PerFrame(state);
}
BENCHMARK(BM_UiPassScreenTourCold)->Iterations(3)->Unit(benchmark::kMillisecond);

// One renderer that has seen the tour before.
void BM_UiPassScreenTourWarm(benchmark::State& state) {
    render::UiRenderer ui;
    Tour(nullptr, ui);
    for (auto _ : state) Tour(&state, ui);
    Report(state, ui);
    PerFrame(state);
}
BENCHMARK(BM_UiPassScreenTourWarm)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
