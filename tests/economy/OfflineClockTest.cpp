// Offline earnings against a hostile clock: time-zone and daylight-saving switches, a wall clock
// moved back and forth between runs and during a run, old saves with only the local quit time
// and damaged quit moments. The time away is real (UTC, never counted twice) in every case.
#include <gtest/gtest.h>

#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/core/TutorialStates.h"
#include "game/economy/OfflineEarningManager.h"
#include "game/economy/QuitTime.h"
#include "game/rocket/GarageLinks.h"
#include "platform/Clock.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using platform::DateTime;

namespace {

// Simulates launches and quits under three hand-driven clocks (UTC, local and monotonic) and
// compares the minutes paid at each launch with the expected ones. The clocks read the fixture's
// fields, so Run moves time just by changing utc, zone and mono. The prefs store is kept between
// the launches of one case, which is how a quit moment reaches the next launch, and it is wiped
// between cases.
constexpr long long kBase = 1798000000;  // a December afternoon in 2026, UTC

// Splits seconds into date fields through gmtime_r, so the host machine's own zone plays no part.
// The caller adds the zone offset to the seconds first: zone 330 adds 19800 s. tm counts years
// from 1900 and months from 0, hence the two corrections.
DateTime Civil(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// One launch: the wall clock at start (seconds after kBase, UTC) and the device's time zone,
// the seconds played and how far the wall clock is moved during play, the minutes expected paid.
struct Launch {
    // Measured from kBase, not from the previous quit. The time away is this value minus the
    // previous launch's at, play and jump taken together.
    long long at;
    int zoneMinutes;
    double play;
    long long jump;
    int paid;
};

struct ClockCase {
    const char* name;
    std::string date;     // a stored local quit time ("" none); minutes before the first launch as
    // A positive value takes precedence over `date`, and 0 with an empty `date` stores no local
    // quit time at all.
    int dateMinutesAgo;   // -1 for `date` taken as written
    std::string quitUtc;  // a stored UTC quit moment ("" none)
    std::vector<Launch> launches;
};

struct OfflineClock : ::testing::Test {
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    long long utc = kBase;
    int zone = 0;
    double mono = 0;

    void SetUp() override {
        store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
        store.SetInt("add_part_cost", 100);
        // The lambdas capture the fixture, so a later change to its fields shows at the next
        // reading without installing the clocks again.
        platform::Clock::SetUtcNow([this] { return utc; });
        platform::Clock::SetNow([this] { return Civil(utc + zone * 60LL); });
        platform::Clock::SetMonotonic([this] { return mono; });
    }
    void TearDown() override {
        // The game is closed while the simulated clocks are still installed. Only then are they
        // replaced, because they point into this fixture.
        game.Close();
        platform::Clock::SetNow({});
        platform::Clock::SetUtcNow({});
        platform::Clock::SetMonotonic({});
    }
    // Starts the game, returns the minutes it paid, plays and quits.
    float Run(const Launch& l) {
        utc = kBase + l.at;
        zone = l.zoneMinutes;
        // The flag is static and would survive from the launch before. Clearing it stands in for a
        // fresh process, without which a second launch could skip its check.
        OfflineEarningManager::checkedThisLaunch = false;
        game.Boot({.scene = 1, .frames = 30});
        engine::GameObject* go = game.engine().Find("UI/Screens/Ingame/OfflineEarningManager");
        // A missing object gives -1, which no case expects, so it shows up as a failure and not as
        // an unpaid launch.
        const float paid = go ? go->GetComponent<OfflineEarningManager>()->paidMinutes : -1;
        // Only the seconds played move the monotonic clock, while the wall clock also takes the
        // jump. The gap between the two is what reveals a clock that was changed during play.
        mono += l.play;
        utc += static_cast<long long>(l.play) + l.jump;
        game.Close(/*quit=*/true);
        return paid;
    }
};

}  // namespace

TEST_F(OfflineClock, TimeZonesAndClockChangesPayOnlyRealTimeAway) {
    const long long day = 86400, hour = 3600;
    // A launch at 60 + 1800 after a run of 60 s is 1800 s away and pays 30 minutes. Five hours
    // would be 300 minutes but pay the cap of 240, and an absence of a minute or a few pays 0. In
    // the case that goes forward twice, the second run quits at 4 h + 120 s, so the return at 4 h
    // + 240 s has only two new minutes, not another four hours. A clock set back during a 600 s
    // run still counts that quit at 600 s, so a launch at 2400 s pays 30.
    const std::vector<ClockCase> cases = {
        {"zone moved east after a quit", "", 0, "", {{0, 0, 60, 0, 0}, {120, 240, 60, 0, 0}}},
        {"zone moved west after a quit", "", 0, "", {{0, 0, 60, 0, 0}, {120, -240, 60, 0, 0}}},
        {"zone east and back, again and again",
         "",
         0,
         "",
         {{0, 0, 60, 0, 0},
          {120, 240, 60, 0, 0},
          {240, 0, 60, 0, 0},
          {360, 240, 60, 0, 0},
          {480, 0, 60, 0, 0}}},
        {"the farthest zone, +14 h", "", 0, "", {{0, -600, 60, 0, 0}, {120, 840, 60, 0, 0}}},
        {"a half-hour zone, +5:30", "", 0, "", {{0, 0, 60, 0, 0}, {120, 330, 60, 0, 0}}},
        {"daylight saving starts", "", 0, "", {{0, 60, 60, 0, 0}, {300, 120, 60, 0, 0}}},
        {"daylight saving ends", "", 0, "", {{0, 120, 60, 0, 0}, {300, 60, 60, 0, 0}}},
        {"half an hour away and a new zone",
         "",
         0,
         "",
         {{0, 0, 60, 0, 0}, {60 + 1800, 240, 60, 0, 30}}},
        {"five hours away, capped",
         "",
         0,
         "",
         {{0, 0, 60, 0, 0}, {60 + 5 * hour, -180, 60, 0, 240}}},
        {"clock set back a day, then right again",
         "",
         0,
         "",
         {{0, 0, 60, 0, 0}, {-day, 0, 60, 0, 0}, {60 + 1800, 0, 60, 0, 30}}},
        {"clock forward four hours, back, forward again",
         "",
         0,
         "",
         {{0, 0, 60, 0, 0},
          {4 * hour + 60, 0, 60, 0, 240},
          {180, 0, 60, 0, 0},
          {4 * hour + 240, 0, 60, 0, 0}}},
        {"clock set back during a run",
         "",
         0,
         "",
         {{0, 0, 600, -day, 0}, {600 + 1800, 0, 60, 0, 30}}},
        {"clock set forward during a run",
         "",
         0,
         "",
         {{0, 0, 600, day, 0}, {2400, 0, 60, 0, 0}, {day + 600 + 1800, 0, 60, 0, 30}}},
        {"an older save with only the local quit time",
         "",
         120,
         "",
         {{0, 0, 60, 0, 120}, {120, 240, 60, 0, 0}}},
        {"an older save whose local quit time lies ahead",
         QuitTime::ToText(Civil(kBase + day)),
         -1,
         "",
         {{0, 0, 60, 0, 0}, {60 + 1800, 0, 60, 0, 30}}},
        {"a damaged UTC quit moment beside a good local time",
         "",
         120,
         "12x4",
         {{0, 0, 60, 0, 120}}},
        {"a UTC quit moment years ahead",
         "",
         0,
         std::to_string(kBase + 3650 * day),
         {{0, 0, 60, 0, 0}, {60 + 1800, 0, 60, 0, 30}}},
        {"a UTC quit moment of 1970", "", 0, "0", {{0, 0, 60, 0, 0}, {60 + 1800, 0, 60, 0, 30}}},
    };
    int wrong = 0;
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one test body, so each is reset by hand. The old game is closed before
        // the store is wiped, and SetUp then writes its prefs again and reinstalls the clocks.
        TearDown();
        store.DeleteAll();
        SetUp();
        // The stored time is a local one, so the first launch's zone offset is added before the
        // minutes are taken off. With zone 0 and 120 minutes the text stands for kBase - 7200 s,
        // and that launch is expected to pay 120.
        if (c.dateMinutesAgo > 0)
            store.SetString("Date",
                            QuitTime::ToText(Civil(kBase + c.launches[0].zoneMinutes * 60LL -
                                                   c.dateMinutesAgo * 60LL)));
        else if (!c.date.empty())
            store.SetString("Date", c.date);
        if (!c.quitUtc.empty()) store.SetString("QuitUtc", c.quitUtc);
        for (size_t i = 0; i < c.launches.size(); ++i) {
            const float paid = Run(c.launches[i]);
            // Compared without a tolerance: the payout has to be a whole number of minutes.
            EXPECT_EQ(paid, static_cast<float>(c.launches[i].paid)) << "launch " << i + 1;
            // Repeats the comparison only to feed the summary line, as the EXPECT above does not
            // return its outcome.
            if (paid != static_cast<float>(c.launches[i].paid)) ++wrong;
        }
    }
    std::cout << "hostile clocks: " << cases.size() << " cases, " << wrong << " paid wrongly\n";
}
