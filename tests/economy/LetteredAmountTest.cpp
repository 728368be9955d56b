// Short amounts in each language's units: every 64-bit amount of either sign has a text, digits
// past the second decimal are dropped, and a table with broken units still shows K, M, B, T, Q.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/core/LetteredAmount.h"
#include "game/core/Strings.h"
#include "game/economy/CurrencyManager.h"

using Orrinth::Scripts::Managers::CurrencyManager;

namespace {

struct AmountCase {
    int64_t value;
    const char* zh;   // the shipped Chinese table: K, M, B, T, Q
    const char* en;   // the shipped English table: K, M, B, T, Qa, Qi
    const char* wan;  // groups of four: 万, 亿, 万亿
};

const AmountCase kAmountCases[] = {
    {0, "0", "0", "0"},
    {999, "999", "999", "999"},
    {1000, "1.00K", "1.00K", "1000"},
    {9999, "9.99K", "9.99K", "9999"},
    {10000, "10.00K", "10.00K", "1.00万"},
    {123456789, "123.45M", "123.45M", "1.23亿"},
    {100000000, "100.00M", "100.00M", "1.00亿"},
    {1000000000000000, "1.00Q", "1.00Qa", "1000.00万亿"},
    {1000000000000000000, "1000.00Q", "1.00Qi", "1000000.00万亿"},
    {INT64_MAX, "9223.37Q", "9.22Qi", "9223372.03万亿"},
    {-1, "-1", "-1", "-1"},
    {-1000, "-1.00K", "-1.00K", "-1000"},
    {-100000000, "-100.00M", "-100.00M", "-1.00亿"},
    {INT64_MIN, "-9223.37Q", "-9.22Qi", "-9223372.03万亿"},
};

struct LanguageScope {
    explicit LanguageScope(const char* language) { Strings::SetLanguage(language); }
    ~LanguageScope() { Strings::SetLanguage(Strings::kDefaultLanguage); }
};

}  // namespace

TEST(LetteredAmount, EveryLanguageShowsEdgeAmountsInItsUnits) {
    std::string error;
    const AmountUnits wan = AmountUnits::Parse("4", "万,亿,万亿", error);
    ASSERT_EQ(error, "");
    for (const AmountCase& c : kAmountCases) {
        {
            LanguageScope zh("zh");
            EXPECT_EQ(CurrencyManager::GetLetteredCurrency(c.value), c.zh) << c.value;
        }
        {
            LanguageScope en("en");
            EXPECT_EQ(CurrencyManager::GetLetteredCurrency(c.value), c.en) << c.value;
        }
        EXPECT_EQ(LetteredAmount(c.value, wan), c.wan) << c.value;
    }
    // One amount of every length and both signs has a text in every language.
    for (const char* language : {"zh", "en"}) {
        LanguageScope scope(language);
        for (int64_t v = 1; v > 0 && v <= INT64_MAX / 10; v *= 10)
            for (int64_t a : {v, v * 10 - 1, -v, -(v * 10 - 1)})
                EXPECT_FALSE(CurrencyManager::GetLetteredCurrency(a).empty())
                    << language << " " << a;
    }
}

TEST(LetteredAmount, UnreadableUnitsKeepTheDefaultAndSayWhy) {
    struct Case {
        const char* group;
        const char* letters;
        bool fine;
    } cases[] = {{"3", "K,M", true}, {"0", "K", false}, {"7", "K", false},    {"33", "K", false},
                 {"", "K", false},   {"3", "", false},  {"3", "K,,M", false}, {"3", "K,", false}};
    for (const Case& c : cases) {
        std::string error;
        const AmountUnits u = AmountUnits::Parse(c.group, c.letters, error);
        EXPECT_EQ(error.empty(), c.fine) << c.group << " " << c.letters << ": " << error;
        EXPECT_FALSE(LetteredAmount(INT64_MAX, u).empty());
        if (!c.fine && std::string(c.group) != "3") {
            EXPECT_EQ(u.groupDigits, 3);
        }
    }
}
