// Analytics events land as one parseable JSON line each.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "TempDir.h"
#include "platform/AnalyticsSink.h"

namespace platform {
namespace {

using engine::LogLevel;
using nlohmann::json;

// Checks the sink directly: what it writes, what it keeps in memory, and how it limits the size of
// its file. Tests that look at the file close the sink first and then parse the lines back through
// ReadLines. The sink is a singleton, so TearDown closes it, turns capture off and empties the
// captured list for the next test. The size cap is not part of that cleanup, so a test that lowers
// it sets it back to 256 KB itself.
class Analytics : public ::testing::Test {
protected:
    void TearDown() override {
        sink.Close();
        sink.SetCapture(false);
        sink.ClearCaptured();
    }
    AnalyticsSink& sink = AnalyticsSink::Instance();
    test::TempDir dir;
};

std::vector<json> ReadLines(const std::filesystem::path& file) {
    std::vector<json> out;
    std::istringstream in(test::ReadFile(file));
    // Parsing throws on a malformed line, which fails the calling test, so each use of this helper
    // also checks that the lines are valid JSON.
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

TEST_F(Analytics, EventsAppendedAsJsonLines) {
    double before =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    sink.Open(dir.Path());
    sink.Send("analytics", "level_start", {{"level", 3}, {"name", "Moon \"base\"\n"}});
    sink.Send("attribution", "install");
    // Neither string is valid UTF-8: the byte ff never occurs in it, and c3 opens a two-byte
    // sequence that is missing its second byte. The event must still come out as a parseable line.
    sink.Send("ads", std::string("bad \xff utf8"), {{"k", std::string("\xc3")}});
    sink.Close();
    sink.Open(dir.Path());  // reopening appends, it does not truncate
    sink.Send("ads", "impression", {{"placement", "interstitial"}});
    sink.Close();

    auto lines = ReadLines(dir.Path() / "analytics.jsonl");
    // Three events from before the reopening and one from after it.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["client"], "analytics");
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["params"]["level"], 3);
    EXPECT_EQ(lines[0]["params"]["name"], "Moon \"base\"\n");
    // Both times are seconds since the epoch; the one second of slack absorbs rounding and small
    // clock differences.
    EXPECT_GE(lines[0]["t"].get<double>(), before - 1);
    EXPECT_TRUE(lines[0]["t"].is_number_float());
    EXPECT_EQ(lines[1]["params"], json::object());
    EXPECT_EQ(lines[2]["client"], "ads");
    EXPECT_EQ(lines[3]["event"], "impression");
}

TEST_F(Analytics, CaptureWorksWithoutFileAndFailuresLoggedOnce) {
    sink.SetCapture(true);
    // Sent before any Open in this test, so capture alone has to hold the event.
    sink.Send("analytics", "a", {{"x", 1}});
    ASSERT_EQ(sink.Captured().size(), 1u);
    EXPECT_EQ(sink.Captured()[0]["params"]["x"], 1);
    sink.ClearCaptured();
    EXPECT_TRUE(sink.Captured().empty());

    // The data directory is a file: nothing can be written, the game goes on.
    std::filesystem::path blocker = dir.Path() / "blocker";
    test::WriteFile(blocker, "x");
    test::LogCapture log;
    // A directory cannot be created beneath a regular file, so this path fails for a superuser
    // too.
    sink.Open(blocker / "orbit-garage");
    EXPECT_NO_THROW(sink.Send("analytics", "b"));
    EXPECT_NO_THROW(sink.Send("analytics", "c"));
    EXPECT_EQ(log.Count(LogLevel::Warn, "analytics"), 1);
    // Both events are captured although neither could be written; "a" is not counted because the
    // list was cleared above.
    EXPECT_EQ(sink.Captured().size(), 2u);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Lines of one event per flight, with its running number.
size_t Number(const json& line) {
    return line["params"]["n"].get<size_t>();
}

TEST_F(Analytics, LogRotatesPastItsSizeKeepingTheNewestLinesWhole) {
    sink.SetMaxBytes(4096);
    sink.Open(dir.Path());
    const size_t events = 400;  // about 40 KB of lines: many rotations
    for (size_t n = 0; n < events; ++n)
        sink.Send("game_analytics", "level_complete",
                  {{"n", n}, {"level", 7}, {"pad", std::string(40, 'x')}});
    sink.Close();
    const auto current = dir.Path() / "analytics.jsonl",
               rotated = dir.Path() / AnalyticsSink::kRotatedName;
    ASSERT_TRUE(std::filesystem::exists(rotated));
    const size_t line = 120;  // more than one line's length
    // The extra line's length leaves room for an event that carries the file just past the cap.
    EXPECT_LE(std::filesystem::file_size(current), 4096 + line);
    EXPECT_LE(std::filesystem::file_size(rotated), 4096 + line);
    // Every line parses, and the two files hold the newest events in order, none missing.
    std::vector<json> lines = ReadLines(rotated);
    // The rotated file is read first because it holds the older events, so the numbering must also
    // run on across the join between the two files.
    for (const json& j : ReadLines(current)) lines.push_back(j);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Number(lines.back()), events - 1);
    // Each number must be exactly one more than the last, which catches a lost, repeated or
    // reordered event. The oldest surviving number is left open, since earlier rotations discard
    // events.
    for (size_t i = 1; i < lines.size(); ++i) ASSERT_EQ(Number(lines[i]), Number(lines[i - 1]) + 1);
    EXPECT_GE(std::filesystem::file_size(current) + std::filesystem::file_size(rotated), 4096u)
        << "at least the cap's worth of the newest lines is kept";
    sink.SetMaxBytes(256 * 1024);
}

TEST_F(Analytics, AnOversizedLogFromBeforeIsMovedAsideWhenOpened) {
    const auto current = dir.Path() / "analytics.jsonl";
    // 9000 characters and a newline make 9001 bytes, well past the 4096 cap. The text is not JSON,
    // so ReadLines would throw if any of it stayed in the current file.
    test::WriteFile(current, std::string(9000, 'x') + "\n");
    sink.SetMaxBytes(4096);
    sink.Open(dir.Path());
    sink.Send("attribution", "token");
    sink.Close();
    sink.SetMaxBytes(256 * 1024);
    // The full size shows that the old log was moved whole, not cut down to the cap.
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / AnalyticsSink::kRotatedName), 9001u);
    const std::vector<json> lines = ReadLines(current);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "token");
}

}  // namespace
}  // namespace platform
