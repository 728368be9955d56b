// Content files are checked against the shipped copy built into the game: a damaged file is
// logged with its name, the key and what was expected, and the shipped copy plays instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/content/ContentFile.h"
#include "tests/app/SimProcess.h"
#include "tests/platform/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Shipped(const std::string& name) {
    std::ifstream in(fs::path(ORBIT_CONTENT_DIR) / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(ContentFile, EveryShippedFileIsBuiltInAndSound) {
    int files = 0;
    for (const auto& e : fs::directory_iterator(ORBIT_CONTENT_DIR))
        files += e.path().extension() == ".json";
    ASSERT_EQ(ContentFile::Names().size(), static_cast<size_t>(files));
    for (const std::string& name : ContentFile::Names()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ContentFile::BuiltIn(name), Shipped(name));
        std::string error;
        EXPECT_TRUE(ContentFile::Validate(name, json::parse(Shipped(name)), error)) << error;
    }
}

TEST(ContentFile, DamageNamesTheFileTheKeyAndWhatWasExpected) {
    struct Case {
        const char* file;
        const char* pointer;  // where to damage (a JSON pointer), "" for the whole text
        json value;           // the damage; a discarded value removes the key
        const char* text;     // the whole text when `pointer` is ""
        const char* expected;
    } cases[] = {
        {"assets.json", "/liveValues/0/default", "lots", "", "/liveValues/0/default: expected a"},
        {"flight.json", "/maxHeatTime", json(json::value_t::discarded), "",
         "/maxHeatTime: missing"},
        {"planets.json", "/planets", json::array(), "",
         "/planets: expected an array with at least one entry"},
        {"desk.json", "/columns", -3, "", "/columns: expected a number above 0"},
        {"desk.json", "/deskPosition", json::array({1, 2}), "",
         "/deskPosition: expected an array of 3 numbers"},
        {"economy.json", "/moduleLevelImpacts/3", 1e12, "", "a thousand times the shipped size"},
        {"rockets.json", "/rockets/0", "a rocket", "", "/rockets/0: expected an object"},
        {"tutorial.json", "", nullptr, "[1, 2, 3]", "/: expected an object"},
        {"modules.json", "", nullptr, "{\"fuelTankData\": [", "/: not valid JSON"},
        {"collectables.json", "", nullptr, "", "/: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string text = c.text;
        if (*c.pointer) {
            json doc = json::parse(Shipped(c.file));
            const json::json_pointer at(c.pointer);
            if (c.value.is_discarded())
                doc[at.parent_pointer()].erase(at.back());
            else
                doc[at] = c.value;
            text = doc.dump();
        }
        platform::test::LogCapture log;
        EXPECT_EQ(ContentFile::Checked(c.file, text, std::string("tuned/") + c.file),
                  Shipped(c.file));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("tuned/") + c.file + ": "), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.expected), 1)
            << (log.lines.empty() ? "" : log.lines[0].text);
    }
}

TEST(ContentFile, EveryDamagedFileStillBootsAndFinishesAFlight) {
    // Each file in turn under --content DIR as a JSON array instead of an object (which stopped
    // the game with an uncaught exception or left it unplayable), modules.json included.
    const platform::test::TempDir root;
    const fs::path dir = root / "content";
    for (const std::string& name : ContentFile::Names()) {
        SCOPED_TRACE(name);
        fs::remove_all(dir);
        fs::copy(ORBIT_CONTENT_DIR, dir);
        std::ofstream(dir / name, std::ios::trunc) << "[\"not\", \"a\", \"table\"]";
        const SimOutcome r =
            Sim("--autoplay --flights 1 --dt 0.05 --quiet --content " + dir.string());
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("ended on planet"), std::string::npos) << r.out;
        // A log line names the damaged file (the placement file checks itself, entry by entry).
        const std::string named =
            name == "layout.json" ? (dir / name).string() + " should be an object"
                                  : "content: " + (dir / name).string() + ": /: expected an object";
        EXPECT_NE(r.out.find(named), std::string::npos) << r.out;
    }
}
