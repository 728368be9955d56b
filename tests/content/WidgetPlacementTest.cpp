// The designers' widget placement file moves widgets by scene path; a damaged file or entry is
// logged and leaves the widgets as the screens built them.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "game/content/WidgetPlacement.h"
#include "tests/platform/TempDir.h"

using engine::Vec2;
using platform::test::LogCapture;
using platform::test::TempDir;
using platform::test::WriteFile;

namespace {

// A scene of one panel with a badge, as a builder leaves them.
struct Placement : ::testing::Test {
    // gtest builds a new fixture for each test, and members exist before SetUp runs, so the engine
    // is there when the scene's objects are created.
    engine::Engine eng;
    TempDir dir;
    engine::RectTransform* panel = nullptr;
    engine::RectTransform* badge = nullptr;

    void SetUp() override {
        // The object names joined by slashes are the paths a placement file uses: UI, Panel and
        // Badge give UI/Panel/Badge.
        engine::GameObject* ui = engine::NewObject("UI");
        engine::GameObject* p = engine::NewObject("Panel", ui->transform());
        panel = p->AddComponent<engine::RectTransform>();
        panel->SetAnchoredPosition(Vec2(10, 20));
        panel->SetSizeDelta(Vec2(300, 200));
        engine::GameObject* b = engine::NewObject("Badge", p->transform());
        badge = b->AddComponent<engine::RectTransform>();
        badge->SetAnchoredPosition(Vec2(1, 2));
    }
    void Apply(const std::string& text) {
        // ApplyWidgetPlacement is given the folder, not the file, so the name layout.json has to
        // match the one it looks for.
        WriteFile(dir.Path() / "layout.json", text);
        ApplyWidgetPlacement(eng, dir.Path());
    }
};

}  // namespace

TEST_F(Placement, EntriesMoveTheirWidgetsAndLeaveTheRestAsBuilt) {
    Apply(R"({"widgets": {
        "UI/Panel": {"anchor": [1, 1], "pivot": [1, 1], "position": [-20, -66]},
        "UI/Panel/Badge": {"size": [44, 44]}
    }})");
    // The single anchor pair sets both corners: [1, 1] becomes anchorMin and anchorMax alike.
    EXPECT_EQ(panel->anchorMin(), Vec2(1, 1));
    EXPECT_EQ(panel->anchorMax(), Vec2(1, 1));
    EXPECT_EQ(panel->pivot(), Vec2(1, 1));
    EXPECT_EQ(panel->anchoredPosition(), Vec2(-20, -66));
    EXPECT_EQ(panel->sizeDelta(), Vec2(300, 200)) << "a size left out stays as built";
    EXPECT_EQ(badge->sizeDelta(), Vec2(44, 44));
    EXPECT_EQ(badge->anchoredPosition(), Vec2(1, 2));
}

TEST_F(Placement, BadFilesAndEntriesAreLoggedAndLeaveTheWidgetAsBuilt) {
    struct Case {
        const char* name;
        const char* file;
        const char* logged;
    } cases[] = {
        {"unknown path", R"({"widgets": {"UI/Nothing": {"position": [1, 2]}}})",
         "no widget at UI/Nothing"},
        {"vector of three", R"({"widgets": {"UI/Panel": {"position": [1, 2, 3]}}})",
         "should be two numbers"},
        {"entry not an object", R"({"widgets": {"UI/Panel": [1, 2]}})", "should map to an object"},
        {"no widgets object", R"({"widget": {}})", "\"widgets\" object"},
        {"not JSON", "{ position: ", "\"widgets\" object"},
    };
    // The cases share one scene, so a widget moved by one bad file would also fail the cases after
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture per case keeps the lines of earlier cases out of the count.
        LogCapture log;
        Apply(c.file);
        // Either level will do, but the message must come exactly once: one warning and no error
        // add up to 1, while logging it at both levels gives 2 and fails.
        EXPECT_EQ(log.Count(engine::LogLevel::Warn, c.logged) +
                      log.Count(engine::LogLevel::Error, c.logged),
                  1);
        EXPECT_EQ(panel->anchoredPosition(), Vec2(10, 20));
        EXPECT_EQ(panel->sizeDelta(), Vec2(300, 200));
    }
}

TEST_F(Placement, NoFileKeepsTheBuiltLayoutQuietly) {
    LogCapture log;
    // Nothing was written to the folder, so layout.json is absent, which counts as normal and must
    // not log.
    ApplyWidgetPlacement(eng, dir.Path());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(panel->anchoredPosition(), Vec2(10, 20));
}
