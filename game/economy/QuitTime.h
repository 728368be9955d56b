#pragma once
// The text of the stored quit time, "MM/dd/yyyy h:mm tt" with English AM/PM whatever the
// device's language (03/07/2024 3:30 PM is half past three in the afternoon of 7 March 2024).
#include <string>

#include "platform/Clock.h"

class QuitTime {
public:
    QuitTime() = delete;

    /// The format the text follows.
    static constexpr const char* Format = "MM/dd/yyyy h:mm tt";
    /// The moment as text (seconds are dropped: the resolution is one minute).
    static std::string ToText(const platform::DateTime& t);
    /// Reads text in the format; false (and `out` untouched) for anything else, including
    /// dates that do not exist.
    static bool TryParse(const std::string& text, platform::DateTime& out);
};
