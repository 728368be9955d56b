#pragma once
// Remote configuration: a JSON object of key -> value read at start (from the data directory or
// --remote-config FILE). Every lookup passes the game's default, used whenever the key is
// missing or holds something that does not read as the asked type; a missing file simply
// means "all defaults".
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace platform {

class RemoteConfig {
public:
    /// The game's one configuration.
    static RemoteConfig& Instance();
    /// Replaces the values with the file's object; false (one Warn line, all defaults) when the
    /// file is missing, unreadable or not a JSON object.
    bool LoadFile(const std::filesystem::path& path);
    /// Replaces the values with the text's object; invalid text leaves all defaults (logged).
    void LoadJson(const std::string& text);
    /// Forgets every value: all lookups return their defaults.
    void Clear();
    /// Sets one value (tests, command-line overrides).
    void Set(const std::string& key, nlohmann::json value);
    /// A JSON boolean, or the text "true"/"false"; otherwise `def`.
    bool GetBool(const std::string& key, bool def) const;
    /// A JSON integer, or text that reads fully as one, within 32 bits; otherwise `def`.
    int GetInt(const std::string& key, int def) const;
    /// A JSON number, or text that reads fully as one, finite and within float range; else `def`.
    float GetFloat(const std::string& key, float def) const;
    /// GetFloat kept within [lo, hi]: a value outside is clamped, with one log line per key
    /// naming the value, the range and the fix.
    float GetFloatIn(const std::string& key, float def, float lo, float hi) const;
    /// GetInt kept within [lo, hi] the same way.
    int GetIntIn(const std::string& key, int def, int lo, int hi) const;
    /// A JSON string; otherwise `def`.
    std::string GetString(const std::string& key, const std::string& def) const;

private:
    bool Apply(const std::string& text, const std::string& source);
    const nlohmann::json* Find(const std::string& key) const;

    void WarnClamped(const std::string& key, const std::string& value,
                     const std::string& range) const;

    nlohmann::json _values = nlohmann::json::object();
    mutable std::set<std::string> _clampWarned;
};

}  // namespace platform
