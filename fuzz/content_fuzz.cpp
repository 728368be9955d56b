// Every content file as a damaged or hand-edited copy may hold it. The first byte picks the file;
// the rest is its text. The check against the shipped copy must never throw and must hand the
// loaders either the text itself (when sound) or the shipped copy; every loader must take both
// the checked and the raw text without throwing, and the desk the game builds keeps 12 slots.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/content/AnalyticsContent.h"
#include "game/content/BlueprintContent.h"
#include "game/content/CollectableContent.h"
#include "game/content/ContentFile.h"
#include "game/content/DeskLayout.h"
#include "game/content/FlightContent.h"
#include "game/content/FlightLookContent.h"
#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/TextSizeSteps.h"
#include "game/content/TutorialContent.h"
#include "game/economy/EconomyData.h"

namespace {

// Filled once at start-up and then only read. Its order and size decide which file a first byte
// selects, so changing the list changes what a stored input exercises.
std::vector<std::string> g_names;

// Passes the text to the loader that belongs to the name and checks what must hold for the result
// whatever the text was. A name without a branch here runs no loader, so a new content file needs
// its own.
void Feed(const std::string& name, const std::string& text) {
    if (name == "assets.json") {
        // The instance outlives a run; the reset keeps assets of an earlier input from affecting
        // this one.
        GameAssets::Instance().Reset();
        GameAssets::Instance().LoadText(text, "fuzz");
    } else if (name == "flight.json") {
        const FlightData d = FlightContent::ParseFlight(text, "fuzz");
        // The checks state what must be true, so a NaN, which fails every such comparison, is
        // caught along with a value out of range.
        fuzz::Check(d.maxHeatTime >= 0, "flight: negative heat time");
        fuzz::Check(d.boostFactor > 0 && d.topSpeedFactor > 0,
                    "flight: a speed factor not above 0");
        const RigData r = FlightContent::ParseRig(text, "fuzz");
        fuzz::Check(r.debrisPieces >= 0 && r.debrisPieces <= 64,
                    "flight: debris pieces out of 0..64");
    } else if (name == "planets.json") {
        const PlanetsData d = FlightContent::ParsePlanets(text, "fuzz");
        fuzz::Check(d.Count() >= 1, "planets: no planet");
    } else if (name == "rockets.json") {
        std::vector<RocketLayout> layouts;
        const RocketsData d = FlightContent::ParseRockets(text, "fuzz", layouts);
        // The layouts come back through a separate list, so equal lengths are what lets one index
        // serve both.
        fuzz::Check(layouts.size() == d.data.size(), "rockets: a rocket without a layout");
    } else if (name == "modules.json") {
        const ModuleDataSO d = ModuleDataLoader::LoadText(text, "fuzz");
        // A negative top level would turn into a huge count here, but the next check stops the run
        // before the count is used.
        const auto levels = static_cast<size_t>(d.topLevel);
        fuzz::Check(d.topLevel >= 1 && d.topLevel <= ModuleDataSO::kMaxLevels, "modules: top");
        // Each table needs one row per level: a top level of 5 requires 5 rows in all four.
        fuzz::Check(d.fuelTankData.size() == levels && d.heatShieldData.size() == levels &&
                        d.boosterData.size() == levels && d.boosterDesk.size() == levels,
                    "modules: levels");
    } else if (name == "desk.json") {
        const DeskLayout d = DeskLayout::LoadText(text, "fuzz");
        // Only the product counts, so 3 by 4 and 2 by 6 both pass.
        fuzz::Check(d.columns * d.rows >= 12, "desk: fewer than 12 slots");
    } else if (name == "text.json") {
        std::vector<TextSizeStep> steps;
        std::string error;
        // Refusing the text is a valid outcome; the steps are examined only when the parser
        // accepted it.
        if (ParseTextSizeSteps(text, steps, error))
            for (const TextSizeStep& s : steps)
                fuzz::Check(s.scale >= 0.5f && s.scale <= 2.f, "text: scale");
    } else if (name == "economy.json") {
        const EconomyData d = EconomyData::Parse(text, "fuzz");
        fuzz::Check(!d.ModuleLevelImpacts().empty(), "economy: no impacts");
        fuzz::Check(d.EarningsTuning().sellShare >= 0 && d.EarningsTuning().sellShare <= 1,
                    "economy: sell share out of 0..1");
    } else if (name == "collectables.json") {
        const CollectableTuning t = CollectableContent::Parse(text);
        // The two aim limits may be equal, but the approach time must be above 0.
        fuzz::Check(t.approachSeconds > 0 && t.aimLoosest <= t.aimStrictest,
                    "collectables: approach or aim out of range");
    } else if (name == "analytics.json") {
        (void)AnalyticsContent::Parse(text);
    } else if (name == "tutorial.json") {
        const TutorialSettings t = TutorialContent::Parse(text, "fuzz");
        fuzz::Check(!t.prompts.empty(), "tutorial: no prompt slots");
    } else if (name == "flightfx.json") {
        const FlightLookData d = FlightLookContent::Parse(text, "fuzz");
        // Strictly greater, so the sky band always has some height.
        fuzz::Check(d.sky.spaceTo > d.sky.spaceFrom && d.landing.descentSeconds > 0 &&
                        d.landing.mergePace > 0 && d.landing.mergePace <= 1,
                    "flightfx: sky band or landing pace out of range");
    } else if (name == "blueprints.json") {
        const BlueprintSettings b = BlueprintContent::Parse(text, "fuzz");
        fuzz::Check(b.sections.size() == 3, "blueprints: not three sections");
        // Three points are the fewest that can enclose an area.
        for (const BlueprintSection& sec : b.sections)
            fuzz::Check(sec.outline.size() >= 3, "blueprints: an outline of fewer than 3 points");
    }
}

}  // namespace

// libFuzzer calls this once before the first input, so the names are ready for every run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    g_names = ContentFile::Names();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte is read below, so an empty input has nothing to select with, and an empty
    // list would make the remainder a division by zero.
    if (size == 0 || g_names.empty()) return 0;
    // The remainder makes every byte value usable: with 12 names, byte 14 selects index 2.
    const std::string& name = g_names[data[0] % g_names.size()];
    // A one-byte input gives an empty text, which is still tested.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string checked = ContentFile::Checked(name, text, "fuzz");
    std::string error;
    fuzz::Check(checked == text || checked == ContentFile::BuiltIn(name),
                "checked text is neither input nor shipped");
    // With exceptions turned off, broken JSON parses to a discarded value instead of throwing, so
    // Validate is what judges it.
    fuzz::Check(ContentFile::Validate(name, nlohmann::json::parse(checked, nullptr, false), error),
                "the text handed to the loaders is not sound");
    Feed(name, checked);
    // The raw text may be one that Checked replaced, so the conditions in Feed have to be kept by
    // the loaders themselves and cannot rely on the check before them.
    Feed(name, text);
    return 0;
}
