// The desktop front-end under a virtual X server: it boots, draws, and writes a screenshot
// whose pixels show a scene, UI and text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/runner/GameApp.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "render/gl/UiRenderer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGB, top row first
    // Luminance at (x, y) with y counted from the top.
    float Luma(int x, int y) const {
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
    // Variance of luminance over a box (x, y from the top-left, sizes in pixels).
    float Variance(int x0, int y0, int bw, int bh) const {
        double s = 0, s2 = 0;
        int n = 0;
        for (int y = y0; y < y0 + bh; ++y)
            for (int x = x0; x < x0 + bw; ++x) {
                const double l = Luma(x, y);
                s += l, s2 += l * l, ++n;
            }
        const double m = s / n;
        return static_cast<float>(s2 / n - m * m);
    }
};

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef ORBIT_PLAY_BINARY
        GTEST_SKIP() << "the desktop front-end is not built";
#else
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
        dir = fs::temp_directory_path() /
              ("orbit-shot-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
#endif
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Runs the front-end with `args`, returns its exit code and loads the screenshot.
    int Run(const std::string& args, Png& png) {
#ifdef ORBIT_PLAY_BINARY
        const fs::path shot = dir / "shot.png";
        const std::string cmd = "xvfb-run -a -s \"-screen 0 1280x1024x24\" \"" +
                                std::string(ORBIT_PLAY_BINARY) + "\" " + args + " --screenshot \"" +
                                shot.string() + "\" --data-dir \"" + (dir / "data").string() +
                                "\" > \"" + (dir / "log.txt").string() + "\" 2>&1";
        const int status = std::system(cmd.c_str());
        int n = 0;
        unsigned char* data = stbi_load(shot.string().c_str(), &png.w, &png.h, &n, 3);
        if (data) {
            png.px.assign(data, data + static_cast<size_t>(png.w) * png.h * 3);
            stbi_image_free(data);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
        (void)args, (void)png;
        return -1;
#endif
    }

    // The "drew N glyphs" count of the run's exit summary (-1 when absent).
    int DrawnGlyphs() const {
        std::ifstream in(dir / "log.txt");
        std::string line;
        while (std::getline(in, line)) {
            const auto at = line.find("last frame drew ");
            if (at != std::string::npos) return std::atoi(line.c_str() + at + 16);
        }
        return -1;
    }

    // The "N missing from the font" count of the run's exit summary (-1 when absent).
    int MissingGlyphs() const {
        std::ifstream in(dir / "log.txt");
        std::string line;
        while (std::getline(in, line)) {
            const auto at = line.find(" missing from the font");
            const auto open = line.rfind('(', at);
            if (at != std::string::npos && open != std::string::npos)
                return std::atoi(line.c_str() + open + 1);
        }
        return -1;
    }

    fs::path dir;
};

}  // namespace

TEST_F(Screenshot, GarageFrameIsDrawn) {
    Png png;
    ASSERT_EQ(Run("--frames 120", png), 0);
    ASSERT_FALSE(png.px.empty()) << "no screenshot written";
    EXPECT_EQ(png.w, 540);
    EXPECT_EQ(png.h, 960);
    EXPECT_GT(png.Variance(0, 0, png.w, png.h), 20.f) << "the frame is blank";
    // The desk in the lower part has edges and faces; the sky at the top is a smooth gradient.
    EXPECT_GT(png.Variance(0, png.h * 6 / 10, png.w, png.h * 4 / 10),
              png.Variance(0, 0, png.w, 40) + 20)
        << "the garage shows no desk";
    // The rocket stands in the middle: its column differs from the sky beside it.
    EXPECT_GT(png.Variance(png.w * 4 / 10, png.h * 2 / 10, png.w / 5, png.h * 4 / 10),
              png.Variance(0, png.h * 2 / 10, png.w / 10, png.h / 10) + 20)
        << "the garage shows no rocket";
    // The cockpit's labels (balances, prices, 购买零件, 发射) are drawn, every character in the
    // font.
    EXPECT_GT(DrawnGlyphs(), 8);
    EXPECT_EQ(MissingGlyphs(), 0);
}

TEST_F(Screenshot, GarageDrawsTheLevelLabelsThatStandInTheScene) {
    // Past the tutorial, a level 4 booster on the front row's second slot.
    const std::vector<std::pair<std::string, std::string>> prefs = {
        {"TutorialState", "int:10"},
        {"is_tutorial_finished", "int:1"},
        {"SlotType1", "int:3"},
        {"SlotLevel1", "int:4"}};
    // Where the labels land: the same garage laid out in this process.
    GameAppOptions o;
    o.memoryStore = true;
    o.prefs = prefs;
    auto app = std::make_unique<GameApp>(o);
    app->engine().input.SetScreenSize(540, 960);
    for (int i = 0; i < 60; ++i) app->Frame(1.f / 60);
    render::UiRenderer ui;
    struct Spot {
        engine::Vec2 centre{-1}, size{0};
    } tank, desk;
    for (const auto& l : ui.CollectWorld(app->engine(), 540, 960)) {
        const std::string path = l.text->gameObject()->Path();
        if (path.rfind("Rocket/FuelTank/", 0) == 0) tank = {l.centre, l.size};
        if (path.rfind("Desk/Slot1/", 0) == 0) desk = {l.centre, l.size};
    }
    app.reset();
    ASSERT_GT(tank.size.x, 0) << "the fuel tank's level label is not laid out";
    ASSERT_GT(desk.size.x, 0) << "the desk part's level label is not laid out";

    std::string args = "--frames 120";
    for (const auto& [key, value] : prefs) args += " --pref " + key + "=" + value;
    Png png;
    ASSERT_EQ(Run(args, png), 0);
    ASSERT_EQ(png.w, 540);
    // Dark (plate) and light (glyph) pixels over a label's glyphs.
    auto count = [&](const Spot& s, int& dark, int& light) {
        dark = light = 0;
        const int cx = static_cast<int>(s.centre.x), cy = png.h - static_cast<int>(s.centre.y);
        const int hw = static_cast<int>(s.size.x * 0.5f), hh = static_cast<int>(s.size.y * 0.5f);
        for (int y = std::max(0, cy - hh); y < std::min(png.h, cy + hh); ++y)
            for (int x = std::max(0, cx - hw); x < std::min(png.w, cx + hw); ++x) {
                const float l = png.Luma(x, y);
                dark += l < 110;
                light += l > 200;
            }
        return hw * hh * 4;
    };
    // The tank's label stands on the light body of the rocket, where nothing else is dark.
    int dark = 0, light = 0;
    int area = count(tank, dark, light);
    EXPECT_GT(dark, area / 3) << "no plate under the fuel tank's label";
    EXPECT_GT(light, area / 20) << "no glyphs on the fuel tank's label";
    // The desk part's label is in front of its part, not hidden by it.
    area = count(desk, dark, light);
    EXPECT_GT(dark, area / 3) << "no plate under the desk part's label";
    EXPECT_GT(light, area / 20) << "no glyphs on the desk part's label";
}

TEST_F(Screenshot, ScriptedFlightRunsOnScreen) {
    std::ofstream(dir / "flight.txt") << "# lift off from the cockpit, then hold to boost\n"
                                         "0.5 tap-object UI/Screens/Ingame/Cockpit/LiftOffButton\n"
                                         "2 down 0.5 0.5\n";
    Png png;
    ASSERT_EQ(Run("--frames 300 --script \"" + (dir / "flight.txt").string() + "\"", png), 0);
    ASSERT_EQ(png.w, 540);
    EXPECT_GT(png.Variance(0, 0, png.w, png.h), 20.f) << "the frame is blank";
    // In flight the desk is gone from view: the lower screen is sky, trail and gauges, and the
    // altitude label shows glyphs.
    EXPECT_GT(DrawnGlyphs(), 3);
    EXPECT_EQ(MissingGlyphs(), 0);
}

TEST_F(Screenshot, DemoShowsSceneUiAndText) {
    Png png;
    ASSERT_EQ(Run("--demo --frames 30 --size 540x960", png), 0);
    ASSERT_EQ(png.w, 540);
    ASSERT_EQ(png.h, 960);
    // The 3D part (desk and parts in the middle) differs from the sky at the top.
    float sky = 0, middle = 0;
    for (int x = 0; x < png.w; ++x) sky += png.Luma(x, 10), middle += png.Luma(x, 600);
    EXPECT_GT(std::abs(sky - middle) / static_cast<float>(png.w), 8.f) << "the scene is missing";
    // The title label over the dark panel: both dark panel and bright glyph pixels.
    int dark = 0, bright = 0;
    for (int y = 755; y < 795; ++y)
        for (int x = 150; x < 390; ++x) {
            const float l = png.Luma(x, y);
            dark += l < 80;
            bright += l > 200;
        }
    EXPECT_GT(dark, 500) << "the panel is missing";
    EXPECT_GT(bright, 300) << "the label has no glyph pixels";
    EXPECT_EQ(MissingGlyphs(), 0);
}

TEST_F(Screenshot, BadOptionsExitWithTwo) {
    Png png;
    EXPECT_EQ(Run("--size huge", png), 2);
    EXPECT_EQ(Run("--no-such-option", png), 2);
    EXPECT_EQ(Run("--pref TutorialState", png), 2);
    EXPECT_EQ(Run("--pref TutorialState=long:3", png), 2);
}
