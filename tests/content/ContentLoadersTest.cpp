// The content loaders turn each file into plain values before any scene is built: good values
// are read, a damaged one is logged and keeps the built-in value, and a damaged file as a whole
// leaves every value built in.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/content/AnalyticsContent.h"
#include "game/content/BlueprintContent.h"
#include "game/content/CollectableContent.h"
#include "game/content/ContentFile.h"
#include "game/content/FlightContent.h"
#include "game/content/GameAssets.h"
#include "game/content/TutorialContent.h"
#include "game/economy/EconomyData.h"
#include "game/rocket/ModuleDataSO.h"
#include "tests/platform/TempDir.h"

using engine::LogLevel;
using platform::test::LogCapture;

namespace {
// Adds warnings and errors together, so the tests pin down how often a loader speaks up but not at
// which level. An expected 0 therefore means that neither level mentioned `part`.
int Complaints(const LogCapture& log, const std::string& part) {
    return log.Count(LogLevel::Warn, part) + log.Count(LogLevel::Error, part);
}
}  // namespace

TEST(ContentLoaders, CollectableTuningReadsGoodValuesAndKeepsBuiltInsForBadOnes) {
    // A default-constructed tuning is the reference for every fallback, so the expected values
    // follow the defaults when those are retuned.
    const CollectableTuning built;
    struct Case {
        const char* text;
        int star, vip;
        float safeTop;
        int complaints;
    } cases[] = {
        {R"({"starSpawnRatio": 7, "vipSpawnRatio": 2, "safeTop": 0.1})", 7, 2, 0.1f, 0},
        {R"({"starSpawnRatio": 0, "vipSpawnRatio": "x", "safeTop": 0.6})", built.starSpawnRatio,
         built.vipSpawnRatio, built.safeTop, 3},
        {"[1, 2]", built.starSpawnRatio, built.vipSpawnRatio, built.safeTop, 1},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps the complaints of one text out of the count of the
        // next.
        LogCapture log;
        // In the second row 0, "x" and 0.6 are refused separately, which makes 3 complaints. The
        // array in the third row is refused as a whole, so all three values stay built in with a
        // single complaint.
        const CollectableTuning t = CollectableContent::Parse(c.text);
        EXPECT_EQ(t.starSpawnRatio, c.star) << c.text;
        EXPECT_EQ(t.vipSpawnRatio, c.vip) << c.text;
        EXPECT_FLOAT_EQ(t.safeTop, c.safeTop) << c.text;
        EXPECT_EQ(Complaints(log, "collectables.json"), c.complaints) << c.text;
    }
}

// One capture spans all three parses, so the counts add up as the test goes on and the order of
// the blocks matters.
TEST(ContentLoaders, CollectingNumbersAreCheckedOneByOne) {
    LogCapture log;
    const CollectableTuning good = CollectableContent::Parse(
        R"({"approachDistance": 40, "approachSeconds": 1, "collectBoundBase": 30,
            "collectBoundPerLevel": 4, "stepAsideDistance": 70, "aimStrictest": 0.99,
            "aimLoosest": 0.9})");
    EXPECT_FLOAT_EQ(good.approachDistance, 40.f);
    EXPECT_FLOAT_EQ(good.approachSeconds, 1.f);
    EXPECT_EQ(good.collect.boundBase, 30);
    EXPECT_EQ(good.collect.boundPerLevel, 4);
    EXPECT_EQ(good.collect.stepAside, 70);
    EXPECT_FLOAT_EQ(good.aimStrictest, 0.99f);
    EXPECT_FLOAT_EQ(good.aimLoosest, 0.9f);
    EXPECT_EQ(Complaints(log, "collectables.json"), 0);

    const CollectableTuning built;
    // Each of the four values breaks a different rule: a duration of zero, a negative bound, a
    // fraction where a whole number is wanted, and an aim limit of 1.5.
    const CollectableTuning bad = CollectableContent::Parse(
        R"({"approachSeconds": 0, "collectBoundBase": -1, "stepAsideDistance": 2.5,
            "aimStrictest": 1.5})");
    EXPECT_FLOAT_EQ(bad.approachSeconds, built.approachSeconds);
    EXPECT_EQ(bad.collect.boundBase, built.collect.boundBase);
    EXPECT_EQ(bad.collect.stepAside, built.collect.stepAside);
    EXPECT_FLOAT_EQ(bad.aimStrictest, built.aimStrictest);
    // The count was still 0 after the good text, so these 4 belong to the bad one, one for each
    // refused value.
    EXPECT_EQ(Complaints(log, "collectables.json"), 4);

    // The good text above used the same two numbers the other way round, so neither is out of
    // range by itself. Only their order is wrong: the strictest limit, 0.9, lies below the
    // loosest, 0.99. Both fall back together, since replacing just one could leave a mixed pair.
    const CollectableTuning crossed =
        CollectableContent::Parse(R"({"aimStrictest": 0.9, "aimLoosest": 0.99})");
    EXPECT_FLOAT_EQ(crossed.aimStrictest, built.aimStrictest);
    EXPECT_FLOAT_EQ(crossed.aimLoosest, built.aimLoosest);
    // Counted by key, because a count by file name would also include the four complaints from the
    // text before.
    EXPECT_EQ(Complaints(log, "aimLoosest"), 1);
}

TEST(ContentLoaders, AnalyticsNamesThePlatformOrLeavesItEmpty) {
    struct Case {
        const char* text;
        const char* platform;
        int complaints;
    } cases[] = {{R"({"adPlatform": "mediation"})", "mediation", 0},
                 {R"({"adPlatform": 3})", "", 1},
                 {"not json", "", 1}};
    // A platform of the wrong type and text that is not JSON end the same way: the fallback value
    // and one complaint.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(AnalyticsContent::Parse(c.text).adPlatform, c.platform) << c.text;
        EXPECT_EQ(Complaints(log, "analytics.json"), c.complaints) << c.text;
    }
}

TEST(ContentLoaders, FlightRigKeepsTheBuiltInRigWhenAnyPartIsDamaged) {
    const RigData built;
    LogCapture log;
    // Shows that a boostFov of 90 is accepted when it stands alone, so its loss in the next parse
    // can only come from the debris count beside it.
    EXPECT_FLOAT_EQ(FlightContent::ParseRig(R"({"cameraRig": {"boostFov": 90}})", "t").boostFov,
                    90.f);
    const RigData damaged = FlightContent::ParseRig(
        R"({"cameraRig": {"boostFov": 90}, "effects": {"debris": {"pieces": 500}}})", "t");
    EXPECT_FLOAT_EQ(damaged.boostFov, built.boostFov)
        << "a damaged rig is used whole or not at all";
    EXPECT_EQ(damaged.debrisPieces, built.debrisPieces);
    // One complaint covers the whole rig, and the earlier sound parse shares this capture, so it
    // must not have added one.
    EXPECT_EQ(Complaints(log, "camera rig or effects damaged"), 1);
}

// The four speeds stand or fall together. A boostFactor of 0, or three absent keys, also discards
// the topSpeedFactor of 1.6 that was valid in the first row.
TEST(ContentLoaders, FlightSpeedsAreReadAsABlock) {
    const FlightData built;
    struct Case {
        const char* block;
        float top, boost, overheat, steer;
        int complaints;
    } cases[] = {
        {R"({"topSpeedFactor": 1.6, "boostFactor": 1.5, "overheatFactor": 0.5, "steerResponse": 1})",
         1.6f, 1.5f, 0.5f, 1.f, 0},
        {R"({"topSpeedFactor": 1.6, "boostFactor": 0, "overheatFactor": 0.5, "steerResponse": 1})",
         built.topSpeedFactor, built.boostFactor, built.overheatFactor, built.steerResponse, 1},
        {R"({"topSpeedFactor": 1.6})", built.topSpeedFactor, built.boostFactor,
         built.overheatFactor, built.steerResponse, 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const FlightData d =
            FlightContent::ParseFlight(std::string(R"({"speed": )") + c.block + "}", "t");
        EXPECT_FLOAT_EQ(d.topSpeedFactor, c.top) << c.block;
        EXPECT_FLOAT_EQ(d.boostFactor, c.boost) << c.block;
        EXPECT_FLOAT_EQ(d.overheatFactor, c.overheat) << c.block;
        EXPECT_FLOAT_EQ(d.steerResponse, c.steer) << c.block;
        // The complaint is per block, not per key: the last row lacks three keys and still counts
        // 1.
        EXPECT_EQ(Complaints(log, "built-in speeds"), c.complaints) << c.block;
    }
}

TEST(ContentLoaders, TheOverheatRepairTimeIsChecked) {
    LogCapture log;
    EXPECT_FLOAT_EQ(
        FlightContent::ParseFlight(R"({"overheatRepairSeconds": 1.5})", "t").overheatRepairSeconds,
        1.5f);
    EXPECT_FLOAT_EQ(
        FlightContent::ParseFlight(R"({"overheatRepairSeconds": -1})", "t").overheatRepairSeconds,
        FlightData().overheatRepairSeconds);
    // Both parses write to this capture, so the single complaint belongs to -1 and the accepted
    // 1.5 passed without one.
    EXPECT_EQ(Complaints(log, "overheatRepairSeconds"), 1);
}

// The share and the refills are one offer, so a fault in either drops both. A share of 1.5, an
// empty list and a refill of 2 are each enough.
TEST(ContentLoaders, TheExtraFuelOfferIsReadAsABlock) {
    const FlightData built;
    struct Case {
        const char* block;
        float below;
        std::vector<float> refills;
        int complaints;
    } cases[] = {
        {R"({"lowFuelShare": 0.25, "refills": [0.5]})", 0.25f, {0.5f}, 0},
        {R"({"lowFuelShare": 1.5, "refills": [0.5]})", built.extraFuelBelow, built.extraFuelRefills,
         1},
        {R"({"lowFuelShare": 0.25, "refills": []})", built.extraFuelBelow, built.extraFuelRefills,
         1},
        {R"({"lowFuelShare": 0.25, "refills": [0.5, 2]})", built.extraFuelBelow,
         built.extraFuelRefills, 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const FlightData d =
            FlightContent::ParseFlight(std::string(R"({"extraFuel": )") + c.block + "}", "t");
        EXPECT_FLOAT_EQ(d.extraFuelBelow, c.below) << c.block;
        // Compares the whole list, so keeping just the sound 0.5 out of [0.5, 2] would fail here.
        EXPECT_EQ(d.extraFuelRefills, c.refills) << c.block;
        EXPECT_EQ(Complaints(log, "built-in offer"), c.complaints) << c.block;
    }
}

TEST(ContentLoaders, TutorialAndBlueprintsFallBackPerValue) {
    LogCapture log;
    // Unlike the flight blocks, these settings fall back one at a time: the size "big" is refused
    // while the position and font size next to it are used.
    const TutorialSettings tutorial = TutorialContent::Parse(
        R"({"prompt": {"position": [1, 2], "size": "big", "fontSize": 40},
            "hand": {"slotHandPosition": [[3, 4], [5]]},
            "blockers": {"closePrevent": {"size": [100, 50]}}})",
        "t");
    const TutorialSettings builtTutorial;
    EXPECT_EQ(tutorial.promptPosition, engine::Vec2(1, 2));
    EXPECT_EQ(tutorial.promptSize, builtTutorial.promptSize);
    EXPECT_FLOAT_EQ(tutorial.promptFontSize, 40.f);
    ASSERT_EQ(tutorial.slotHandPosition.size(), 2u);
    EXPECT_EQ(tutorial.slotHandPosition[0], engine::Vec2(3, 4));
    // The one-number entry becomes (0, 0) instead of being dropped, so the list keeps its length
    // and later entries would keep their slot index.
    EXPECT_EQ(tutorial.slotHandPosition[1], engine::Vec2(0, 0));
    EXPECT_EQ(tutorial.closePrevent.size, engine::Vec2(100, 50));
    EXPECT_FALSE(tutorial.prompts.empty()) << "every step has a prompt slot";
    EXPECT_EQ(tutorial.prompts.front().position, engine::Vec2(1, 2))
        << "prompts without a place take the bubble's";
    // The two complaints are for "big" and for [5]; keys the text simply leaves out add none.
    EXPECT_EQ(Complaints(log, "tutorial.json"), 2);

    const BlueprintSettings blueprints = BlueprintContent::Parse(
        R"({"animsDuration": 99, "cameraDuration": 1.5,
            "blueprints": [{"name": "FuelTank", "initialPower": 25, "upgradeTypeId": 0}]})",
        "t");
    const BlueprintSettings builtBlueprints;
    EXPECT_FLOAT_EQ(blueprints.animsDuration, builtBlueprints.animsDuration);
    EXPECT_FLOAT_EQ(blueprints.cameraDuration, 1.5f);
    // The text lists one blueprint, yet all three sections must exist. ASSERT stops the test here,
    // before the lines below index into a shorter list.
    ASSERT_EQ(blueprints.sections.size(), 3u);
    // The entry is first in the text but lands at index 1, so sections are matched by name and not
    // by position.
    EXPECT_EQ(blueprints.sections[1].initialPower, 25);
    EXPECT_EQ(blueprints.sections[0].upgradeTypeId, 0);
    EXPECT_EQ(blueprints.sections[1].upgradeTypeId, 1) << "equal ids are reset to 0, 1, 2";
    // One complaint is for the duration of 99, the other for the clashing ids.
    EXPECT_EQ(Complaints(log, "blueprints.json"), 2);
}

// A content folder (--content DIR) tunes the economy and the parts as much as the assets: loading
// it hands both their numbers, into the same objects the scene components point at.
TEST(ContentLoaders, LoadingAContentFolderHandsTheEconomyAndThePartsTheirNumbers) {
    platform::test::TempDir dir;
    // Starting from the built-in text and changing one number keeps the rest of the file valid, so
    // nothing else in it can cause a fallback.
    nlohmann::json economy = nlohmann::json::parse(ContentFile::BuiltIn("economy.json"));
    economy["partPrice"]["firstCost"] = 99;
    nlohmann::json modules = nlohmann::json::parse(ContentFile::BuiltIn("modules.json"));
    modules["topLevel"] = 20;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(dir.Path() / "economy.json") << economy.dump();
    std::ofstream(dir.Path() / "modules.json") << modules.dump();

    // The addresses are taken before loading, so the comparison further down notices if Load
    // replaces an object instead of refilling it, which would leave earlier pointers stale.
    const EconomyData* economyData = &EconomyData::Shared();
    const ModuleDataSO* moduleData = &ModuleDataSO::Shared();
    {
        LogCapture log;  // the folder's other files are missing: logged, shipped copies used
        GameAssets::Instance().Load(dir.Path());
    }
    EXPECT_EQ(EconomyData::Shared().PartPrice().firstCost, 99);
    EXPECT_EQ(ModuleDataSO::Shared().topLevel, 20);
    EXPECT_EQ(&EconomyData::Shared(), economyData);
    EXPECT_EQ(&ModuleDataSO::Shared(), moduleData);

    // The shared objects outlive this test, so the shipped numbers are loaded again; otherwise
    // later tests in the same process would see 99 and 20. The checks above use EXPECT, which does
    // not return on failure, so this line is still reached.
    GameAssets::Instance().Load(ORBIT_CONTENT_DIR);
    // These two numbers are written out by hand, so retuning the shipped part price or top level
    // means changing them here too.
    EXPECT_EQ(EconomyData::Shared().PartPrice().firstCost, 18) << "the shipped part price";
    EXPECT_EQ(ModuleDataSO::Shared().topLevel, 23) << "the shipped top level";
}
