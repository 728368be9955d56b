// The label markup the game writes turns into the right styled runs and lines.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Text.h"

using namespace engine;

namespace {

// Unlike any colour named in the markup, so a run that kept the label's colour cannot be mistaken
// for a styled one.
constexpr Color kBase{0.2f, 0.2f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

// Builds an expected run. The line counts from 0, and bold and italic come last because few runs
// need them.
TextRun R(std::string text, float size, Color color, int line, bool bold = false,
          bool italic = false) {
    TextRun r;
    r.text = std::move(text);
    r.fontSize = size;
    r.color = color;
    r.line = line;
    r.bold = bold;
    r.italic = italic;
    return r;
}

}  // namespace

TEST(RichText, ParsesTheGamesLabelMarkup) {
    Engine engine;
    struct Case {
        const char* name;
        // The label's size is the base for relative sizes: 60% of 50 is 30, and +10 on 36 is 46. A
        // nested 50% gives 18, half of the label's 36 and not of the enclosing 46.
        float fontSize;
        // A line feed, CRLF, <br> and <br/> each make one line break. A closing tag ends the
        // latest open tag of its own kind, so in "<b><i>x</b>y</i>z" the y stays italic.
        std::string text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"mount level label with a stray </color>",
         0.2f,
         "<size=0.12>等级</color></size>\n<color=white>5</color>",
         {R("等级", 0.12f, kBase, 0), R("5", 0.2f, kWhite, 1)}},
        {"desk level label is plain text", 0.18f, "等级 . 满", {R("等级 . 满", 0.18f, kBase, 0)}},
        {"percent size with spaces",
         50,
         "<size= 60%><color=green>成绩</color></size>\n123m",
         {R("成绩", 30, kGreen, 0), R("123m", 50, kBase, 1)}},
        {"degree sign and CRLF",
         36,
         "     <size=30>o</size>\r\n42 C",
         {R("     ", 36, kBase, 0), R("o", 30, kBase, 0), R("42 C", 36, kBase, 1)}},
        {"a '>' right after a tag",
         36,
         "x2 <color=black>></color> x3",
         {R("x2 ", 36, kBase, 0), R(">", 36, kBlack, 0), R(" x3", 36, kBase, 0)}},
        {"bold, <br> and <br/>",
         36,
         "<b>Max</b> <br>next<br/>last",
         {R("Max", 36, kBase, 0, true), R(" ", 36, kBase, 0), R("next", 36, kBase, 1),
          R("last", 36, kBase, 2)}},
        {"italic, and a '<' without its '>' is text",
         36,
         "<i>hi</i> a<b",
         {R("hi", 36, kBase, 0, false, true), R(" a<b", 36, kBase, 0)}},
        {"a tag left open runs to the end",
         36,
         "<color=red>热<b>量",
         {R("热", 36, kRed, 0), R("量", 36, kRed, 0, true)}},
        {"closing tags close their own kind, whatever the order",
         36,
         "<b><i>x</b>y</i>z",
         {R("x", 36, kBase, 0, true, true), R("y", 36, kBase, 0, false, true),
          R("z", 36, kBase, 0)}},
        {"closing tags with nothing open are dropped",
         36,
         "</size></b></i></color>ok",
         {R("ok", 36, kBase, 0)}},
        {"tags the label does not style are dropped",
         36,
         "<u>下</u>划<font=\"x\">线</font><sprite name=coin>",
         {R("下划线", 36, kBase, 0)}},
        {"known tags with unreadable values are dropped",
         36,
         "<color=#zzz>q<size=big>r</size>",
         {R("qr", 36, kBase, 0)}},
        {"a '<' that starts no tag is text",
         36,
         "a < b, 1 <= 2 <3 <等级> <b!>",
         {R("a < b, 1 <= 2 <3 <等级> <b!>", 36, kBase, 0)}},
        {"a tag does not run over a line break or another '<'",
         36,
         "<color=red\n>x <color=<b>y",
         {R("<color=red", 36, kBase, 0), R(">x <color=", 36, kBase, 1),
          R("y", 36, kBase, 1, true)}},
        {"hex with alpha",
         36,
         "<color=#FF000080>r</color><color='#0f0'>g",
         {R("r", 36, {1, 0, 0, 128 / 255.f}, 0), R("g", 36, kGreen, 0)}},
        {"relative sizes and nesting",
         36,
         "<size=+10>a<size=50%>b</size>c</size>d",
         {R("a", 46, kBase, 0), R("b", 18, kBase, 0), R("c", 46, kBase, 0), R("d", 36, kBase, 0)}},
        {"empty lines count", 36, "a\n\nb", {R("a", 36, kBase, 0), R("b", 36, kBase, 2)}},
    };
    for (const Case& c : cases) {
        auto* t = NewObject("Label")->AddComponent<Text>();
        // Colour and size must be set before Parse, as unstyled text takes both from the label.
        t->color = kBase;
        t->fontSize = c.fontSize;
        t->text = c.text;
        auto runs = t->Parse();
        // Asserted, because the loop below uses the parsed count to index the expected runs.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.name << " run " << i;
            EXPECT_NEAR(runs[i].fontSize, c.runs[i].fontSize, 1e-4f) << c.name << " run " << i;
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-3f) << c.name << " run " << i;
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-3f) << c.name << " run " << i;
            // Alpha is compared for the hex row, where 80 in hex is 128 / 255, about 0.502;
            // colours without alpha digits are expected to be opaque.
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-3f) << c.name << " run " << i;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.name << " run " << i;
            EXPECT_EQ(runs[i].italic, c.runs[i].italic) << c.name << " run " << i;
            EXPECT_EQ(runs[i].line, c.runs[i].line) << c.name << " run " << i;
        }
    }
}

TEST(RichText, PlainTextDropsTagsAndRichTextOffKeepsThem) {
    Engine engine;
    auto* t = NewObject("Label")->AddComponent<Text>();
    t->text = "x2 <color=black>></color> x3<br><size=75%>/分钟</size>";
    // Tags go, <br> becomes a line feed, and the '>' that follows a complete tag stays as text.
    EXPECT_EQ(t->PlainText(), "x2 > x3\n/分钟");
    // With markup off nothing is interpreted, so even <br> comes back as written.
    t->richText = false;
    EXPECT_EQ(t->PlainText(), "x2 <color=black>></color> x3<br><size=75%>/分钟</size>");
}
