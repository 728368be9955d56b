// The earnings block of economy.json: the designers' numbers of a flight's pay, its experience
// and a sale, read whole or not at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/EconomyContent.h"
#include "game/economy/EconomyData.h"
#include "game/economy/UserLevel.h"
#include "tests/platform/TempDir.h"

using platform::test::LogCapture;

// Feeds small JSON documents to EconomyData::Parse and compares the result with the built-in
// values, counting the warnings logged on the way. Both tests then read the shipped content
// directory, so a change to the shipped numbers checked here must be matched here. The second test
// also installs tables in UserLevel, which is shared state, and puts the built-in one back at the
// end.
TEST(EarningsTuning, AGoodBlockIsReadAndADamagedOneStaysBuiltInWhole) {
    // A default-constructed block carries the built-in numbers, which makes it the expected result
    // for every refused case.
    const EconomyData::Earnings built;
    struct Case {
        const char* block;
        float bonus;
        int64_t extra, minimum;
        double experience, sell;
        bool warned;
    } cases[] = {
        {R"({"flightBonusShare": 0.2, "firstFlightExtra": 70, "firstFlightMinimum": 90,
             "experienceShare": 0.5, "sellShare": 0.6})",
         0.2f, 70, 90, 0.5, 0.6, false},
        {R"({"flightBonusShare": 0.2, "firstFlightExtra": 70, "firstFlightMinimum": 90,
             "experienceShare": 0.5, "sellShare": 1.5})",
         built.flight.bonusShare, built.flight.firstFlightExtra, built.flight.firstFlightMinimum,
         built.experienceShare, built.sellShare, true},
        {R"({"flightBonusShare": -1, "firstFlightExtra": 70, "firstFlightMinimum": 90,
             "experienceShare": 0.5, "sellShare": 0.6})",
         built.flight.bonusShare, built.flight.firstFlightExtra, built.flight.firstFlightMinimum,
         built.experienceShare, built.sellShare, true},
        {R"({"flightBonusShare": 0.2, "firstFlightExtra": 7.5, "firstFlightMinimum": 90,
             "experienceShare": 0.5, "sellShare": 0.6})",
         built.flight.bonusShare, built.flight.firstFlightExtra, built.flight.firstFlightMinimum,
         built.experienceShare, built.sellShare, true},
        {R"("lots")", built.flight.bonusShare, built.flight.firstFlightExtra,
         built.flight.firstFlightMinimum, built.experienceShare, built.sellShare, true},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the warnings of earlier cases out of the count.
        LogCapture log;
        // The block is pasted in as raw JSON, so a case can also put a plain string where an
        // object belongs.
        const EconomyData d =
            EconomyData::Parse(std::string(R"({"earnings": )") + c.block + "}", "t");
        const EconomyData::Earnings& e = d.EarningsTuning();
        // Three of the damaged blocks have just one bad field: a sell share of 1.5, a bonus of -1
        // or an extra of 7.5. All five values must still be the built-in ones, so a good 0.2
        // beside a bad 1.5 is dropped as well.
        EXPECT_FLOAT_EQ(e.flight.bonusShare, c.bonus) << c.block;
        EXPECT_EQ(e.flight.firstFlightExtra, c.extra) << c.block;
        EXPECT_EQ(e.flight.firstFlightMinimum, c.minimum) << c.block;
        EXPECT_DOUBLE_EQ(e.experienceShare, c.experience) << c.block;
        EXPECT_DOUBLE_EQ(e.sellShare, c.sell) << c.block;
        // A damaged block gives one warning for the whole block.
        EXPECT_EQ(log.Count(engine::LogLevel::Warn, "built-in earnings"), c.warned ? 1 : 0)
            << c.block;
    }
    const EconomyData shipped = EconomyContent::Load(ORBIT_CONTENT_DIR);
    EXPECT_FLOAT_EQ(shipped.EarningsTuning().flight.bonusShare, 0.1f);
    EXPECT_DOUBLE_EQ(shipped.EarningsTuning().sellShare, 0.8);
}

TEST(EarningsTuning, ThePlayerLevelsTableIsReadRisingOrNotAtAll) {
    // Taken before any table is installed, and needed again at the end to restore it.
    const std::vector<int64_t> built = UserLevel::BuiltInRequireExp();
    struct Case {
        const char* table;
        std::vector<int64_t> read;
        bool warned;
    } cases[] = {
        {"[10, 20, 40]", {10, 20, 40}, false},
        {"[10, 10, 40]", built, true},
        {"[10, -20]", built, true},
        {"[]", built, true},
        {"[10, 2.5]", built, true},
        {"\"many\"", built, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const EconomyData d =
            EconomyData::Parse(std::string(R"({"playerLevelExperience": )") + c.table + "}", "t");
        // Rising means strictly rising: 10, 10, 40 is refused because of the equal pair. An empty
        // list and a fraction such as 2.5 are refused too.
        EXPECT_EQ(d.PlayerLevelExperience(), c.read) << c.table;
        EXPECT_EQ(log.Count(engine::LogLevel::Warn, "playerLevelExperience"), c.warned ? 1 : 0)
            << c.table;
    }
    EXPECT_EQ(EconomyContent::Load(ORBIT_CONTENT_DIR).PlayerLevelExperience(), built)
        << "the shipped table";

    // The player's levels follow the table the content gives.
    UserLevel::SetRequireExp({10, 20, 40});
    // The top level equals the number of entries, so three thresholds give 3.
    EXPECT_EQ(UserLevel::MaxLevel(), 3);
    UserLevel::SetRequireExp({5, 5});
    EXPECT_EQ(UserLevel::MaxLevel(), 3) << "a table that does not rise is refused";
    // The table is static and outlives this test, so leaving 10, 20, 40 in place would change the
    // levels for later tests in the same process.
    UserLevel::SetRequireExp(built);
    EXPECT_EQ(UserLevel::MaxLevel(), 23);
}
