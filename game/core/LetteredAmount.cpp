/*
 * Shortens an amount by cutting its decimal digits as text, so nothing is rounded. Parse turns the
 * language's two table strings into units, the two-argument overload formats with them, and the
 * one-argument overload caches the units of the current language.
 */
#include "game/core/LetteredAmount.h"

#include <algorithm>

#include "engine/Log.h"
#include "game/core/Strings.h"

AmountUnits AmountUnits::Parse(std::string_view groupDigits, std::string_view letters,
                               std::string& error) {
    AmountUnits out;
    error.clear();
    if (groupDigits.size() == 1 && groupDigits[0] >= '1' && groupDigits[0] <= '6')
        out.groupDigits = groupDigits[0] - '0';
    else
        error = "amount.group_digits: expected one digit 1..6, found \"" +
                std::string(groupDigits) + "\"";
    std::vector<std::string> parsed;
    size_t start = 0;
    // The last unit moves start to size + 1, which ends the loop. A trailing comma or an empty
    // text leaves start at size, so one more pass finds an empty unit and rejects the whole list:
    // "K," gives no units and the defaults stay.
    while (start <= letters.size()) {
        const size_t comma = std::min(letters.find(',', start), letters.size());
        const std::string_view unit = letters.substr(start, comma - start);
        if (unit.empty()) {
            parsed.clear();
            break;
        }
        parsed.emplace_back(unit);
        start = comma + 1;
    }
    if (!parsed.empty())
        out.letters = std::move(parsed);
    else
        error += std::string(error.empty() ? "" : "; ") +
                 "amount.units: expected units separated by commas (\"K,M,B,T,Q\"), found \"" +
                 std::string(letters) + "\"";
    return out;
}

std::string LetteredAmount(int64_t value, const AmountUnits& units) {
    // The digits of the size; a negative amount is the same text after a "-" (the magnitude in
    // unsigned, so the most negative amount has one too).
    const bool negative = value < 0;
    // Negating after the cast avoids signed overflow on INT64_MIN.
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string s = std::to_string(magnitude);
    const std::string sign = negative ? "-" : "";
    const int n = static_cast<int>(s.size());
    const int g = std::clamp(units.groupDigits, 1, 6);
    const int last = static_cast<int>(units.letters.size());
    if (n <= g || last == 0) return sign + s;
    // One step per full group above the first; past the last unit the lead grows instead.
    const int step = std::min((n - 1) / g, last);
    // With groups of three, 1234567 has n = 7, step = 2 and lead = 1, giving "1.23M". A 19-digit
    // amount stops at step 5 with four lead digits, as in "1000.00Q".
    const size_t lead = static_cast<size_t>(n - g * step);
    return sign + s.substr(0, lead) + "." + s.substr(lead, 2) +
           units.letters[static_cast<size_t>(step - 1)];
}

std::string LetteredAmount(int64_t value) {
    static AmountUnits units;
    // Differs from an ordinary revision, so the first call reads the tables. The revision is
    // stored before parsing, so a bad table is logged once per revision and not on every call.
    static uint64_t revision = UINT64_MAX;
    if (revision != Strings::Revision()) {
        revision = Strings::Revision();
        std::string error;
        units = AmountUnits::Parse(Strings::Get("amount.group_digits"),
                                   Strings::Get("amount.units"), error);
        if (!error.empty())
            engine::Log::Warn("strings (" + Strings::Language() + "): " + error +
                              "; K, M, B, T, Q are shown");
    }
    return LetteredAmount(value, units);
}
