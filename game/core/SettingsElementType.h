#pragma once
// The two settings toggles.
#include <cstdint>
#include <string>
#include <string_view>

enum class SettingsElementType : int32_t {
    Sound = 0,
    Vibration = 1,
};

/// The enumerator's name ("Sound"), or the number for a value outside the enumeration.
inline std::string ToString(SettingsElementType v) {
    switch (v) {
        case SettingsElementType::Sound:
            return "Sound";
        case SettingsElementType::Vibration:
            return "Vibration";
    }
    return std::to_string(static_cast<int32_t>(v));
}

/// The enumeration's own name.
inline const char* EnumName(SettingsElementType) {
    return "SettingsElementType";
}

/// Reads an enumerator's name or its number; false when the text names none.
inline bool TryParse(std::string_view text, SettingsElementType& out) {
    if (text == "Sound" || text == "0") return out = SettingsElementType::Sound, true;
    if (text == "Vibration" || text == "1") return out = SettingsElementType::Vibration, true;
    return false;
}
