// Runner scripts whose numbers read as doubles but do not fit where they go (found by
// fuzz/script_fuzz): a touch at 1e300 would become an infinite screen point, and a drag of 1e9
// seconds would queue a touch per frame for 30 years. Such lines are refused, naming the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/Script.h"

TEST(Script, NumbersBeyondTouchAndDragRangesAreRefused) {
    for (const std::string line :
         {"0 tap 1e300 0.5", "0 down 0.5 -1e39", "0 move 3.5e38 0", "0 up 0 1e309",
          "0 drag-object A B 1e300", "0 drag-object A B 3601", "0 drag-object A B 1e9"}) {
        std::vector<ScriptCommand> out;
        std::string error;
        EXPECT_FALSE(ParseScript("# head\n" + line + "\n", "s.txt", out, error)) << line;
        EXPECT_EQ(error.rfind("s.txt:2: ", 0), 0u) << error;
        EXPECT_TRUE(out.empty());
    }
}

TEST(Script, TouchesAndDragsWithinRangeAreRead) {
    std::vector<ScriptCommand> out;
    std::string error;
    ASSERT_TRUE(
        ParseScript("0 tap 0.5 1\n1 drag-object A B 3600\n2 down -0.25 1.5\n", "s.txt", out, error))
        << error;
    ASSERT_EQ(out.size(), 3u);
    EXPECT_FLOAT_EQ(out[0].viewport.y, 1.f);
    EXPECT_FLOAT_EQ(out[1].duration, 3600.f);
    EXPECT_FLOAT_EQ(out[2].viewport.x, -0.25f);
}

TEST(Script, LinesAreNumberedWithOrWithoutAFinalNewline) {
    struct Case {
        const char* text;
        size_t commands;
        int lastLine;
    } cases[] = {
        {"0 tap 0.5 0.5", 1, 1},                    // no newline at the end
        {"0 tap 0.5 0.5\n", 1, 1},                  // one at the end
        {"\n\n# note\n0 tap 0.5 0.5\r\n\n", 1, 4},  // blank lines, a comment, CR LF
        {"0 tap 0 0\n1 tap 1 1\n2 tap 0 1", 3, 3},  // several
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> out;
        std::string error;
        ASSERT_TRUE(ParseScript(c.text, "s.txt", out, error)) << c.text << ": " << error;
        ASSERT_EQ(out.size(), c.commands) << c.text;
        if (c.commands) {
            EXPECT_EQ(out.back().line, c.lastLine) << c.text;
        }
    }
    std::vector<ScriptCommand> out;
    std::string error;
    EXPECT_FALSE(ParseScript("0 tap 0.5 0.5\n\nnonsense", "s.txt", out, error));
    EXPECT_EQ(error.rfind("s.txt:3: ", 0), 0u) << error;
}
