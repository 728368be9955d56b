// The string tables: a text in the language in use, falling back to Chinese and then to the id;
// numbered places; the language a locale names and the one a game plays.
#include <gtest/gtest.h>

#include <string>

#include "game/core/Strings.h"

namespace {

struct StringTable : ::testing::Test {
    void SetUp() override {
        Strings::Clear();
        Strings::SetTable("zh",
                          {{"launch", "发射"}, {"level", "等级 {0}"}, {"only.zh", "只有中文"}});
        Strings::SetTable("en", {{"launch", "LAUNCH"}, {"level", "Lv. {0}"}});
    }
    void TearDown() override { Strings::Clear(); }
};

}  // namespace

TEST_F(StringTable, TextsFollowTheLanguageAndFallBackToChineseThenToTheId) {
    EXPECT_EQ(Strings::Get("launch"), "发射");
    const uint64_t before = Strings::Revision();
    Strings::SetLanguage("en");
    EXPECT_EQ(Strings::Language(), "en");
    EXPECT_GT(Strings::Revision(), before) << "labels can tell that the language changed";
    EXPECT_EQ(Strings::Get("launch"), "LAUNCH");
    EXPECT_EQ(Strings::Get("only.zh"), "只有中文") << "a text missing in English reads in Chinese";
    EXPECT_EQ(Strings::Get("no.such.id"), "no.such.id") << "never blank";
    EXPECT_EQ(Strings::Get(""), "");
    EXPECT_EQ(Strings::In("zh", "launch"), "发射");

    // A language without a table plays Chinese.
    Strings::SetLanguage("fr");
    EXPECT_EQ(Strings::Language(), "zh");
    EXPECT_EQ(Strings::Languages(), (std::vector<std::string>{"zh", "en"}));
}

TEST_F(StringTable, NumberedPlacesAreFilledInOrderAndUnknownPlacesStay) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string> args;
        const char* text;
    } cases[] = {
        {"等级 {0}", {"5"}, "等级 5"},
        {"{1} of {0}", {"a", "b"}, "b of a"},
        {"{0}{0}", {"x"}, "xx"},
        {"{2} missing", {"a"}, "{2} missing"},
        {"{} {x} {", {"a"}, "{} {x} {"},
        {"{0} gets {0}", {"{1}", "no"}, "{1} gets {1}"},  // an argument is never read as a pattern
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Strings::Fill(c.pattern, c.args), c.text) << c.pattern;
    Strings::SetLanguage("en");
    EXPECT_EQ(Strings::Format("level", {"7"}), "Lv. 7");
}

TEST_F(StringTable, TheSavedChoiceWinsThenTheSystemLocaleThenChinese) {
    struct Case {
        const char* stored;
        const char* locale;
        const char* language;
    } cases[] = {
        {"", "en_US.UTF-8", "en"},
        {"", "en-GB", "en"},
        {"", "EN", "en"},
        {"", "zh_CN.UTF-8", "zh"},
        {"", "zh-Hans-CN", "zh"},
        {"", "C.UTF-8", "zh"},
        {"", "POSIX", "zh"},
        {"", "", "zh"},
        {"", "fr_FR.UTF-8", "zh"},
        {"", "en@euro", "en"},
        {"zh", "en_US.UTF-8", "zh"},
        {"en", "zh_CN.UTF-8", "en"},
        {"xx", "en_US", "en"},  // a saved language the game no longer has: the system's
        {"xx", "", "zh"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Strings::Choose(c.stored, c.locale), c.language) << c.stored << " / " << c.locale;
}
