#pragma once
// The name of one entry in the save store. Indexed keys are a prefix followed directly by the
// decimal index: SaveManager::SlotLevel + 3 names "SlotLevel3".
#include <string>

namespace GameData::Scripts::Managers {

struct SaveKey {
    std::string Key;

    SaveKey() = default;
    explicit SaveKey(std::string key) : Key(std::move(key)) {}

    friend SaveKey operator+(const SaveKey& a, const std::string& b) { return SaveKey(a.Key + b); }
    friend SaveKey operator+(const SaveKey& a, const char* b) { return SaveKey(a.Key + b); }
    friend SaveKey operator+(const SaveKey& a, int b) { return SaveKey(a.Key + std::to_string(b)); }
    bool operator==(const SaveKey&) const = default;

    /// A key from text, unchanged (live values use their asset's name).
    static SaveKey Parse(const std::string& value) { return SaveKey(value); }
    static SaveKey Parse(const char* value) { return SaveKey(value); }
    /// A key from an int's decimal text.
    static SaveKey Parse(int value) { return SaveKey(std::to_string(value)); }
    /// A key from a float written in the invariant culture (shortest round-trip text).
    static SaveKey Parse(float value);
    /// A key from a float written with the given decimal separator (a culture's only difference
    /// that matters for a number without grouping).
    static SaveKey Parse(float value, char decimalSeparator);
};

}  // namespace GameData::Scripts::Managers
