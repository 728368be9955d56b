#pragma once
// The player's saved values: a flat set of typed entries under text keys. Every save key of the
// game is one entry here; there is no file format of the game's own on top of it.
#include <string>
#include <vector>

namespace platform {

enum class PrefType { Int, Float, String };

/// One stored entry; only the field matching `type` is meaningful.
struct PrefEntry {
    std::string key;
    PrefType type;
    int i = 0;
    float f = 0;
    std::string s;
};

/// A typed key/value store. Writes are visible to later reads at once; a key holds one typed
/// entry, and writing another type replaces it. Values reach persistent storage at `Save()`.
class PrefsStore {
public:
    virtual ~PrefsStore();
    /// Stores an int under the key (replacing any entry of another type).
    virtual void SetInt(const std::string& key, int v) = 0;
    /// Stores a float under the key (replacing any entry of another type).
    virtual void SetFloat(const std::string& key, float v) = 0;
    /// Stores a string under the key (replacing any entry of another type).
    virtual void SetString(const std::string& key, const std::string& v) = 0;
    /// The int under the key; `def` when missing or of another type.
    virtual int GetInt(const std::string& key, int def) const = 0;
    /// The float under the key; `def` when missing or of another type.
    virtual float GetFloat(const std::string& key, float def) const = 0;
    /// The string under the key; `def` when missing or of another type.
    virtual std::string GetString(const std::string& key, const std::string& def) const = 0;
    /// Whether any entry is stored under the key.
    virtual bool HasKey(const std::string& key) const = 0;
    /// Removes the entry under the key, if any.
    virtual void DeleteKey(const std::string& key) = 0;
    /// Removes every entry.
    virtual void DeleteAll() = 0;
    /// Flushes; true when everything written so far is durable.
    virtual bool Save() = 0;
    /// Every entry, sorted by key.
    virtual std::vector<PrefEntry> Entries() const = 0;
    /// The string id of a short text for the player while saves are not being kept (the saved
    /// game cannot be read, or another running game holds it, or the disk refuses writes); empty
    /// when all is well. The game shows its text as a message.
    virtual std::string Notice() const;
};

}  // namespace platform
