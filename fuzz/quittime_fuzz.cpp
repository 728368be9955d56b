// The stored quit time ("MM/dd/yyyy h:mm tt"): any text either parses into a real moment that
// prints and parses back as itself, or is refused with the output untouched.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/economy/QuitTime.h"
#include "platform/Clock.h"

namespace {
bool Same(const platform::DateTime& a, const platform::DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::DateTime t;
    t.year = -1;
    if (!QuitTime::TryParse(text, t)) {
        fuzz::Check(t.year == -1, "a refused text changed the output");
        return 0;
    }
    fuzz::Check(platform::Clock::IsValid(t), "parsed an impossible moment");
    const std::string printed = QuitTime::ToText(t);
    platform::DateTime back;
    fuzz::Check(QuitTime::TryParse(printed, back) && Same(back, t), "ToText does not parse back");
    // Away time as the offline earnings count it: any parsed moment gives a finite difference.
    const long long away = platform::Clock::SecondsOf(platform::DateTime{2026, 12, 23, 12, 0, 0}) -
                           platform::Clock::SecondsOf(t);
    (void)away;
    return 0;
}
