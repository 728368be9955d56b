// Fitting a label's text to its box: text that fits keeps the label's size, a longer text steps
// down until its wrapped lines fit, never below the floor.
#include <gtest/gtest.h>

#include "game/core/TextFit.h"

TEST(TextFit, TextShrinksUntilItsWrappedLinesFitTheBox) {
    struct Case {
        const char* text;
        float width, height;
        float low, high;  // the size chosen, from a label of size 50
    } cases[] = {
        {"发射", 290, 120, 50, 50},  // fits as it is
        {"LAUNCH", 290, 120, 50, 50},
        {"Offline Earnings", 300, 70, 30, 40},  // two lines at 50 do not fit one line's height
        {"Blueprints", 160, 50, 27, 31},        // one word wider than the box
        {"Stop near the middle for a bigger reward", 860, 70, 34, 46},
        {"离开期间，火箭工厂仍在为你赚钱", 800, 70, 50, 50},
        {"A very long sentence that can never fit in here", 100, 40, 29.5f,
         30.5f},  // the floor: 60%
        {"", 100, 40, 50, 50},
    };
    for (const Case& c : cases) {
        const float size = FitFontSize(c.text, 50, c.width, c.height);
        EXPECT_GE(size, c.low) << c.text;
        EXPECT_LE(size, c.high) << c.text;
    }
    EXPECT_EQ(WrappedLines("两行\n文字", 50, 1000), 2);
    EXPECT_EQ(WrappedLines("九个汉字在窄框里面", 50, 200), 3)
        << "CJK breaks between any two characters";
    EXPECT_EQ(WrappedLines("Next planet", 50, 200), 2) << "Latin breaks at spaces";
}
