/*
 * Converts the local quit time to fixed text and back. TryParse walks the text with one shared
 * position that Digits and Literal advance only on a match, so the first mismatch ends the read.
 */
#include "game/economy/QuitTime.h"

#include <cstdio>

using platform::DateTime;

namespace {

// Reads exactly `count` digits at `pos` (or 1..count when `atLeastOne`), advancing `pos`.
bool Digits(const std::string& s, size_t& pos, size_t minCount, size_t maxCount, int& value) {
    size_t n = 0;
    int v = 0;
    // Stops at maxCount, so a number that is too long leaves a digit for the next Literal to
    // reject: "123/" read as two digits leaves "3/".
    while (n < maxCount && pos + n < s.size() && s[pos + n] >= '0' && s[pos + n] <= '9') {
        v = v * 10 + (s[pos + n] - '0');
        ++n;
    }
    if (n < minCount) return false;
    pos += n;
    value = v;
    return true;
}

bool Literal(const std::string& s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::string QuitTime::ToText(const DateTime& t) {
    // Hour 0 becomes 12 AM, 12 stays 12 PM and 15 becomes 3 PM.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %d:%02d %s", t.month, t.day, t.year,
                  hour12, t.minute, t.hour < 12 ? "AM" : "PM");
    return buffer;
}

bool QuitTime::TryParse(const std::string& text, DateTime& out) {
    DateTime t;
    size_t pos = 0;
    int hour12 = 0;
    if (!Digits(text, pos, 2, 2, t.month) || !Literal(text, pos, '/') ||
        !Digits(text, pos, 2, 2, t.day) || !Literal(text, pos, '/') ||
        !Digits(text, pos, 4, 4, t.year) || !Literal(text, pos, ' ') ||
        !Digits(text, pos, 1, 2, hour12) || !Literal(text, pos, ':') ||
        !Digits(text, pos, 2, 2, t.minute) || !Literal(text, pos, ' '))
        return false;
    // The size test comes first: it makes the reads at pos and pos + 1 valid and refuses trailing
    // text.
    if (text.size() != pos + 2 || text[pos + 1] != 'M') return false;
    const char half = text[pos];
    if ((half != 'A' && half != 'P') || hour12 < 1 || hour12 > 12) return false;
    // 12 wraps to 0 before the half day is added: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    t.hour = hour12 % 12 + (half == 'P' ? 12 : 0);
    t.second = 0;
    if (!platform::Clock::IsValid(t)) return false;
    out = t;
    return true;
}
