// A part level is content: a 24th level written only into modules.json and economy.json is
// bought, merged, mounted and flown like the shipped ones, with no change to the game's code.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"
#include "game/core/TutorialStates.h"
#include "game/flight/DistanceManager.h"
#include "game/garage/CockpitManager.h"
#include "tests/garage/GarageSceneFixture.h"
#include "tests/support/ContentCopy.h"

using nlohmann::json;
using Orrinth::Manager::EventManager;

namespace {

constexpr float kImpact24 = 870.f;

// The shipped content with one more part level, as a designer would add it: a copy of level 23's
// entries renamed to 24 with more fuel, its placements and materials, and its distance.
void AddLevel24(const ContentCopy& content) {
    json modules = content.Read("modules.json");
    modules["topLevel"] = 24;
    auto renamed = [](json entry) {
        std::string text = entry.dump();
        for (size_t at = text.find("_23"); at != std::string::npos; at = text.find("_23", at))
            text.replace(at, 3, "_24");
        json out = json::parse(text);
        out["level"] = 24;
        return out;
    };
    for (const char* list : {"fuelTankData", "heatShieldData", "boosterData"})
        modules[list].push_back(renamed(modules[list].back()));
    modules["fuelTankData"].back()["fuelCapacity"] = 6000;
    for (auto& [kind, placements] : modules["deskPlacements"].items())
        placements.push_back(placements.back());
    json& materials = modules["materials"];
    for (const char* name :
         {"fuel_tank_desk_", "fuel_tank_rocket_", "fuel_liquid_", "heat_shield_", "booster_"})
        materials[std::string(name) + "24"] = materials[std::string(name) + "23"];
    content.Write("modules.json", modules);

    json economy = content.Read("economy.json");
    economy["moduleLevelImpacts"].push_back(kImpact24);
    content.Write("economy.json", economy);
}

struct NewPartLevel : GarageScene {
    ContentCopy content;
    std::vector<std::string> warnings;
    engine::Log::Sink previous =
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Info) warnings.emplace_back(text);
        });
    NewPartLevel() { AddLevel24(content); }
    ~NewPartLevel() override { engine::Log::SetSink(previous); }

    void Boot() {
        game.Boot({.scene = 1,
                   .frames = 3,
                   .width = 540,
                   .height = 960,
                   .seed = 7,
                   .contentDir = content.dir()});
        eng = &game.engine();
    }
    int LevelAt(int i) const {
        const RocketPart* p = slot(i)->slotPart;
        return p && p->gameObject()->activeSelf() ? p->Level() : 0;
    }
    // Grabs slot `from`'s part high on its body and lets it go over `screen`.
    void DragTo(int from, engine::Vec2 screen) {
        const engine::Bounds b = slot(from)->slotPart->meshRenderer->bounds();
        Drag(Pixel(b.center + engine::Vec3(0, 0.6f * b.extents.y, 0)), {FingerFor(screen)});
        Step(30);
    }
    // Warnings that say a level has no data, no flame, no distance or was clamped.
    std::vector<std::string> LevelWarnings() const {
        std::vector<std::string> out;
        for (const std::string& w : warnings)
            for (const char* sign :
                 {"level 24", "levels 0..23", "1..23", "0..23", "above 23", "topLevel", "no flame"})
                if (w.find(sign) != std::string::npos) {
                    out.push_back(w);
                    break;
                }
        return out;
    }
};

}  // namespace

TEST_F(NewPartLevel, ATwentyFourthLevelInContentIsMergedMountedBoughtAndFlown) {
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
    store.SetInt("MergeLevel", 24);
    store.SetString("totalCurrency", "100000000");
    Saved(0, Kind::Booster, 23);
    Saved(1, Kind::Booster, 23);
    // The rocket's own mounts saved at the new level load as it, not clamped to 23.
    store.SetInt("FuelTank", 24);
    store.SetInt("HeatShield", 24);
    store.SetInt("Center", 24);
    // The target planet out of reach, so the flight ends when its fuel does.
    store.SetInt("targetPlanet", 11);
    Boot();
    ASSERT_EQ(RocketPart::MaxLevel(), 24);
    EXPECT_EQ(RocketPart::LevelText(23), "23");
    EXPECT_EQ(RocketPart::LevelText(24), Strings::Get("part.max"));

    // Merge: two level-23 boosters make the new top level.
    DragTo(0, PartBox(slot(1)->slotPart).Center());
    EXPECT_EQ(LevelAt(1), 24);
    EXPECT_EQ(LevelAt(0), 0);
    EXPECT_EQ(store.GetInt("SlotLevel1", 0), 24);

    // Mount: it goes on an empty booster mount.
    RocketSlot* mount = Mount(RocketSlot::SlotPosition::MiddleLeft1);
    ASSERT_NE(mount, nullptr);
    ASSERT_EQ(mount->slotPart->Level(), 0);
    DragTo(1, MountBox(mount).Center());
    EXPECT_EQ(mount->slotPart->Level(), 24);
    EXPECT_EQ(LevelAt(1), 0);
    EXPECT_EQ(Mount(RocketSlot::SlotPosition::FuelTank)->slotPart->Level(), 24);
    EXPECT_EQ(Mount(RocketSlot::SlotPosition::HeatShield)->slotPart->Level(), 24);

    // Buy: with bought parts at the new level, the cockpit's part arrives at it.
    desk()->SetModuleSpawnLevel(24);
    ASSERT_NE(CockpitManager::Instance, nullptr);
    CockpitManager::Instance->AddPart();
    Step(120);
    int bought = 0;
    for (int i = 0; i < static_cast<int>(desk()->deskSlots.size()); ++i) bought += LevelAt(i) == 24;
    EXPECT_EQ(bought, 1);

    // Fly: the new level's distance counts (the tank and the two boosters at 24, besides the
    // rocket's other boosters) and the rocket climbs on it.
    auto* distance = InstanceManager::Managers::instance->distanceManager;
    ASSERT_NE(distance, nullptr);
    Step(30);
    EXPECT_GE(distance->_totalLevelImpactOnRocket, 3 * kImpact24);
    game.raised.clear();
    EventManager::OnLiftOff.Raise();
    EXPECT_TRUE(game.StepUntil("OnRocketReachedMaxSpeed", 10));
    game.Step(20 * 60);
    int score = 0;
    for (const LevelHarness::Raised& r : game.raised)
        if (r.name == "OnScoreChanged") score = std::stoi(r.args);
    EXPECT_GT(score, 100) << "twenty seconds into the flight";
    EXPECT_EQ(game.Count("OnFuelEmpty"), 0) << "the level-24 tank still burns";
    EXPECT_EQ(game.Count("OnGameFailed"), 0);

    const std::vector<std::string> bad = LevelWarnings();
    EXPECT_TRUE(bad.empty()) << bad.front();
}

TEST_F(NewPartLevel, ASaveAboveTheContentsTopLevelLoadsClampedAndKeepsItsValue) {
    // A save made with 24 levels, opened with the shipped 23: the parts load at 23 (logged) and
    // the saved values stay, so the level comes back when the content does.
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
    Saved(0, Kind::Booster, 24);
    store.SetInt("FuelTank", 24);
    store.SetInt("ModuleSpawnLevel", 24);
    Load();
    ASSERT_EQ(RocketPart::MaxLevel(), 23);
    EXPECT_EQ(LevelAt(0), 23);
    EXPECT_EQ(Mount(RocketSlot::SlotPosition::FuelTank)->slotPart->Level(), 23);
    EXPECT_EQ(desk()->ModuleSpawnLevel(), 23);
    Step(30);
    EXPECT_EQ(store.GetInt("SlotLevel0", 0), 24);
    EXPECT_EQ(store.GetInt("ModuleSpawnLevel", 0), 24);
    EXPECT_EQ(store.GetInt("FuelTank", 0), 24);
    int clamped = 0;
    for (const std::string& w : warnings) clamped += w.find("24") != std::string::npos;
    EXPECT_GE(clamped, 3) << "each clamp is logged";

    game.Close();
    Boot();
    EXPECT_EQ(LevelAt(0), 24);
    EXPECT_EQ(Mount(RocketSlot::SlotPosition::FuelTank)->slotPart->Level(), 24);
}
