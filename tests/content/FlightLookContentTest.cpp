// flightfx.json: the shipped look is read whole, and a value the look cannot use (a sky that
// would never open, a landing pace past the plain one, a colour of three numbers, thousands of
// streaks) keeps the whole built-in look, with one warning that names the file and the fault.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/content/ContentFile.h"
#include "game/content/FlightLookContent.h"
#include "tests/platform/TempDir.h"

using nlohmann::json;

TEST(FlightLookContent, ShippedLookIsReadAsWritten) {
    const json doc = json::parse(ContentFile::BuiltIn("flightfx.json"));
    const FlightLookData d = FlightLookContent::Load({});
    EXPECT_FLOAT_EQ(d.sky.spaceTo, doc["sky"]["spaceTo"].get<float>());
    EXPECT_EQ(d.sky.clouds, doc["sky"]["clouds"].get<int>());
    EXPECT_EQ(d.engine.streaks, doc["engine"]["streaks"].get<int>());
    EXPECT_FLOAT_EQ(d.landing.descentSeconds, doc["landing"]["descentSeconds"].get<float>());
    EXPECT_FLOAT_EQ(d.landing.mergePace, doc["landing"]["mergePace"].get<float>());
    EXPECT_FLOAT_EQ(d.engine.boostColor.b, doc["engine"]["boostColor"][2].get<float>());
}

TEST(FlightLookContent, AnUnusableValueKeepsTheBuiltInLookAndSaysWhy) {
    struct Case {
        const char* section;
        const char* key;
        json value;
        const char* expected;
    } cases[] = {
        {"sky", "spaceTo", 0.05, "spaceTo must lie above spaceFrom"},
        {"sky", "clouds", 5000, "clouds above 200"},
        {"engine", "streaks", 1000, "streaks above 400"},
        {"engine", "flameColor", json::array({1, 0.5, 0.2}), "flameColor needs 4 numbers"},
        {"landing", "mergePace", 2, "mergePace must lie in 0..1"},
        {"landing", "descentSeconds", 0, "descentSeconds must be above 0"},
        {"body", "distance", "far", "type must be number"},
    };
    const FlightLookData builtIn;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        json doc = json::parse(ContentFile::BuiltIn("flightfx.json"));
        doc[c.section][c.key] = c.value;
        platform::test::LogCapture log;
        const FlightLookData d = FlightLookContent::Parse(doc.dump(), "tuned/flightfx.json");
        EXPECT_EQ(log.Count(engine::LogLevel::Warn, "tuned/flightfx.json: "), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warn, c.expected), 1)
            << (log.lines.empty() ? "" : log.lines[0].text);
        EXPECT_FLOAT_EQ(d.sky.spaceTo, builtIn.sky.spaceTo);
        EXPECT_EQ(d.engine.streaks, builtIn.engine.streaks);
        EXPECT_FLOAT_EQ(d.landing.mergePace, builtIn.landing.mergePace);
    }
}
