// The designers' widget placement file moves widgets by scene path; a damaged copy is logged and
// the shipped placement is used, and a path that names no widget is logged and passed over.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "game/content/ContentFile.h"
#include "game/content/WidgetPlacement.h"
#include "tests/platform/TempDir.h"

using engine::Vec2;
using nlohmann::json;
using platform::test::LogCapture;
using platform::test::TempDir;
using platform::test::WriteFile;

namespace {

const char* const kMoney = "UI/Screens/Ingame/Cockpit/Money";

// A scene holding the one widget the tests move, as the cockpit builds it.
struct Placement : ::testing::Test {
    engine::Engine eng;
    TempDir dir;
    engine::RectTransform* money = nullptr;
    json shipped = json::parse(ContentFile::BuiltIn("layout.json"));

    void SetUp() override {
        engine::Transform* parent = nullptr;
        for (const char* name : {"UI", "Screens", "Ingame", "Cockpit", "Money"})
            parent = engine::NewObject(name, parent)->transform();
        money = parent->gameObject()->AddComponent<engine::RectTransform>();
        money->SetAnchoredPosition(Vec2(1, 2));
        money->SetSizeDelta(Vec2(360, 100));
    }
    Vec2 Shipped(const char* key) const {
        const json& v = shipped["widgets"][kMoney][key];
        return Vec2(v[0].get<float>(), v[1].get<float>());
    }
};

}  // namespace

TEST_F(Placement, ATunedCopyMovesItsWidgetsAndNamesPathsWithoutOne) {
    ASSERT_TRUE(shipped["widgets"].contains(kMoney));
    json tuned = shipped;
    tuned["widgets"][kMoney]["position"] = {250, -90};
    tuned["widgets"]["UI/Nothing"] = {{"position", {1, 2}}};
    WriteFile(dir.Path() / "layout.json", tuned.dump());
    LogCapture log;
    ApplyWidgetPlacement(eng, dir.Path());
    EXPECT_EQ(money->anchoredPosition(), Vec2(250, -90));
    EXPECT_EQ(money->sizeDelta(), Vec2(360, 100)) << "what an entry leaves out stays as built";
    EXPECT_EQ(log.Count(engine::LogLevel::Warn, "no widget at UI/Nothing"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "layout.json"), 0);
}

TEST_F(Placement, ADamagedCopyIsLoggedAndTheShippedPlacementUsed) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{ widgets: "},
        {"a list", "[1, 2]"},
        {"a vector of three", [&] {
             json bad = shipped;
             bad["widgets"][kMoney]["position"] = {1, 2, 3};
             return bad.dump();
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        money->SetAnchoredPosition(Vec2(1, 2));
        WriteFile(dir.Path() / "layout.json", c.text);
        LogCapture log;
        ApplyWidgetPlacement(eng, dir.Path());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, (dir.Path() / "layout.json").string()), 1);
        EXPECT_EQ(money->anchoredPosition(), Shipped("position"));
    }
}
