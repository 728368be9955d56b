// The label markup the game writes turns into the right styled runs and lines.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Text.h"

using namespace engine;

namespace {

constexpr Color kBase{0.2f, 0.2f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

}  // namespace

TEST(RichText, ParsesTheGamesLabelMarkup) {
    Engine engine;
    struct Case {
        const char* name;
        float fontSize;
        std::string text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"slot level label with a stray </color>",
         0.2f,
         "<size=0.12>等级</color></size>\n<color=white>5</color>",
         {{"等级", 0.12f, kBase, false, 0}, {"5", 0.2f, kWhite, false, 1}}},
        {"percent size with spaces",
         50,
         "<size= 60%><color=green>成绩</color></size>\n123m",
         {{"成绩", 30, kGreen, false, 0}, {"123m", 50, kBase, false, 1}}},
        {"degree sign and CRLF",
         36,
         "     <size=30>o</size>\r\n42 C",
         {{"     ", 36, kBase, false, 0},
          {"o", 30, kBase, false, 0},
          {"42 C", 36, kBase, false, 1}}},
        {"a '>' right after a tag",
         36,
         "x2 <color=black>></color> x3",
         {{"x2 ", 36, kBase, false, 0}, {">", 36, kBlack, false, 0}, {" x3", 36, kBase, false, 0}}},
        {"bold and <br>",
         36,
         "<b>Max</b> <br>next",
         {{"Max", 36, kBase, true, 0}, {" ", 36, kBase, false, 0}, {"next", 36, kBase, false, 1}}},
        {"unknown tags and a lone '<' stay",
         36,
         "<i>hi</i> a<b",
         {{"<i>hi</i> a<b", 36, kBase, false, 0}}},
        {"hex with alpha; unreadable colour stays",
         36,
         "<color=#FF000080>r</color><color=#zzz>q",
         {{"r", 36, {1, 0, 0, 128 / 255.f}, false, 0}, {"<color=#zzz>q", 36, kBase, false, 0}}},
        {"relative sizes and nesting",
         36,
         "<size=+10>a<size=50%>b</size>c</size>d",
         {{"a", 46, kBase, false, 0},
          {"b", 18, kBase, false, 0},
          {"c", 46, kBase, false, 0},
          {"d", 36, kBase, false, 0}}},
        {"empty lines count",
         36,
         "a\n\nb",
         {{"a", 36, kBase, false, 0}, {"b", 36, kBase, false, 2}}},
    };
    for (const Case& c : cases) {
        auto* t = NewObject("Label")->AddComponent<Text>();
        t->color = kBase;
        t->fontSize = c.fontSize;
        t->text = c.text;
        auto runs = t->Parse();
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.name << " run " << i;
            EXPECT_NEAR(runs[i].fontSize, c.runs[i].fontSize, 1e-4f) << c.name << " run " << i;
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-3f) << c.name << " run " << i;
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-3f) << c.name << " run " << i;
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-3f) << c.name << " run " << i;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.name << " run " << i;
            EXPECT_EQ(runs[i].line, c.runs[i].line) << c.name << " run " << i;
        }
    }
}

TEST(RichText, PlainTextDropsTagsAndRichTextOffKeepsThem) {
    Engine engine;
    auto* t = NewObject("Label")->AddComponent<Text>();
    t->text = "x2 <color=black>></color> x3<br><size=75%>/分钟</size>";
    EXPECT_EQ(t->PlainText(), "x2 > x3\n/分钟");
    t->richText = false;
    EXPECT_EQ(t->PlainText(), "x2 <color=black>></color> x3<br><size=75%>/分钟</size>");
}
