// Remote configuration lookups: every odd value falls back to the game's default.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/RemoteConfig.h"

namespace platform {
namespace {

using engine::LogLevel;
using nlohmann::json;

// Feeds JSON values, files and text to the remote configuration and checks what the typed getters
// make of them. RemoteConfig is one instance shared by the whole process, so the fixture clears it
// before and after each test to keep values from leaking into the next. Values enter through Set,
// LoadFile or LoadJson, and the getters return either a converted value or the default passed in.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override { config.Clear(); }
    void TearDown() override { config.Clear(); }
    RemoteConfig& config = RemoteConfig::Instance();
};

struct Lookup {
    json value;
    bool asBool;           // with default false
    int asInt;             // with default -7
    float asFloat;         // with default -7.5
    std::string asString;  // with default "def"
};

TEST_F(RemoteConfigTest, TypedLookupsAcceptOwnTypeOrFullTextElseDefault) {
    // Conversion is all or nothing. 1.5 read as an int gives -7, not 1, and "12abc" gives -7, not
    // 12. 2147483648 is one above the int range, so the int falls back while the float still
    // accepts it. Text "12" reads as a number, but the number 12 does not read as text.
    const std::vector<Lookup> cases = {
        {true, true, -7, -7.5f, "def"},
        {false, false, -7, -7.5f, "def"},
        {12, false, 12, 12.0f, "def"},
        {-3, false, -3, -3.0f, "def"},
        {1.5, false, -7, 1.5f, "def"},
        {2147483647, false, 2147483647, 2147483647.0f, "def"},
        {2147483648LL, false, -7, 2147483648.0f, "def"},
        {-2147483649LL, false, -7, -2147483649.0f, "def"},
        {18446744073709551615ULL, false, -7, 18446744073709551615.0f, "def"},
        {1e300, false, -7, -7.5f, "def"},
        {"true", true, -7, -7.5f, "true"},
        {"false", false, -7, -7.5f, "false"},
        {"True", false, -7, -7.5f, "True"},
        {"12", false, 12, 12.0f, "12"},
        {"-12", false, -12, -12.0f, "-12"},
        {"1.5", false, -7, 1.5f, "1.5"},
        {"12abc", false, -7, -7.5f, "12abc"},
        {" 12", false, -7, -7.5f, " 12"},
        {"", false, -7, -7.5f, ""},
        {"99999999999", false, -7, 99999999999.0f, "99999999999"},
        {"1e999", false, -7, -7.5f, "1e999"},
        {"nan", false, -7, -7.5f, "nan"},
        {nullptr, false, -7, -7.5f, "def"},
        {json::array({1}), false, -7, -7.5f, "def"},
        {json::object({{"a", 1}}), false, -7, -7.5f, "def"},
    };
    for (const auto& c : cases) {
        config.Set("k", c.value);
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(config.GetBool("k", false), c.asBool);
        EXPECT_EQ(config.GetInt("k", -7), c.asInt);
        EXPECT_EQ(config.GetFloat("k", -7.5f), c.asFloat);
        EXPECT_EQ(config.GetString("k", "def"), c.asString);
    }
    // A bool default of true survives a value that is not a bool.
    config.Set("k", "yes");
    // The table uses false as the bool default, where a fallback looks the same as a parsed false;
    // a default of true tells them apart.
    EXPECT_TRUE(config.GetBool("k", true));
    EXPECT_EQ(config.GetInt("absent", 4), 4);
}

TEST_F(RemoteConfigTest, LoadFileReplacesValuesAndBadFilesMeanAllDefaults) {
    test::TempDir dir;
    auto good = dir.Path() / "remote.json";
    test::WriteFile(good, R"({"interstitial_gap": 45, "ads_enabled": "false"})");
    EXPECT_TRUE(config.LoadFile(good));
    EXPECT_EQ(config.GetInt("interstitial_gap", 0), 45);
    EXPECT_FALSE(config.GetBool("ads_enabled", true));

    struct BadFile {
        const char* name;
        const char* content;  // nullptr: the file does not exist
    };
    for (const BadFile& bad : {BadFile{"missing.json", nullptr}, BadFile{"broken.json", "{\"a\": "},
                               BadFile{"array.json", "[1, 2]"}, BadFile{"empty.json", ""}}) {
        SCOPED_TRACE(bad.name);
        // Reloaded for each bad file so there are old values to lose; otherwise the last check
        // would pass on a config that was already empty.
        config.LoadFile(good);
        auto path = dir.Path() / bad.name;
        if (bad.content) test::WriteFile(path, bad.content);
        // Created after the good load, so the single line expected below can come from the bad
        // file alone.
        test::LogCapture log;
        EXPECT_FALSE(config.LoadFile(path));
        EXPECT_EQ(log.Count(LogLevel::Warn, path.string()), 1);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(config.GetInt("interstitial_gap", -1), -1) << "old values must not linger";
    }

    test::LogCapture log;
    config.LoadJson(R"({"speed": "2.5"})");
    EXPECT_EQ(config.GetFloat("speed", 0), 2.5f);
    config.LoadJson("not json");
    // The 2.5 from the previous load is gone: text that does not parse empties the config, just as
    // a bad file does.
    EXPECT_EQ(config.GetFloat("speed", 0), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warn, "remote config"), 1);
}

}  // namespace
}  // namespace platform
