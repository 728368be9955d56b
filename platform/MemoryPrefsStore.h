#pragma once
// A store that lives only in memory: tests and headless runs use it so they never touch the
// player's saved game.
#include <map>

#include "platform/PrefsStore.h"

namespace platform {

class MemoryPrefsStore final : public PrefsStore {
public:
    /// Stores an int under the key.
    void SetInt(const std::string& key, int v) override;
    /// Stores a float under the key.
    void SetFloat(const std::string& key, float v) override;
    /// Stores a string under the key.
    void SetString(const std::string& key, const std::string& v) override;
    /// The int under the key, or `def`.
    int GetInt(const std::string& key, int def) const override;
    /// The float under the key, or `def`.
    float GetFloat(const std::string& key, float def) const override;
    /// The string under the key, or `def`.
    std::string GetString(const std::string& key, const std::string& def) const override;
    /// Whether an entry is stored under the key.
    bool HasKey(const std::string& key) const override;
    /// Removes the entry under the key.
    void DeleteKey(const std::string& key) override;
    /// Removes every entry.
    void DeleteAll() override;
    /// Nothing to flush: always true.
    bool Save() override { return true; }
    /// Every entry, sorted by key.
    std::vector<PrefEntry> Entries() const override;

private:
    std::map<std::string, PrefEntry> _entries;
};

}  // namespace platform
