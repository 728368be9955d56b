/*
 * Keeps the entries in one ordered map from key to typed entry. A setter replaces the whole entry,
 * type included, so a key holds one type at a time; a getter returns the value only when the
 * stored type matches, and otherwise the caller's default. The map's order is what sorts the
 * result of Entries.
 */
#include "platform/MemoryPrefsStore.h"

namespace platform {

void MemoryPrefsStore::SetInt(const std::string& key, int v) {
    // The key is kept inside the entry as well, so that Entries can return entries without their
    // map keys.
    _entries[key] = PrefEntry{key, PrefType::Int, v, 0, {}};
}

void MemoryPrefsStore::SetFloat(const std::string& key, float v) {
    _entries[key] = PrefEntry{key, PrefType::Float, 0, v, {}};
}

void MemoryPrefsStore::SetString(const std::string& key, const std::string& v) {
    _entries[key] = PrefEntry{key, PrefType::String, 0, 0, v};
}

int MemoryPrefsStore::GetInt(const std::string& key, int def) const {
    auto it = _entries.find(key);
    // Types are not converted: after SetFloat("a", 2.0f), GetInt("a", 7) gives 7.
    return it != _entries.end() && it->second.type == PrefType::Int ? it->second.i : def;
}

float MemoryPrefsStore::GetFloat(const std::string& key, float def) const {
    auto it = _entries.find(key);
    return it != _entries.end() && it->second.type == PrefType::Float ? it->second.f : def;
}

std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& def) const {
    auto it = _entries.find(key);
    return it != _entries.end() && it->second.type == PrefType::String ? it->second.s : def;
}

bool MemoryPrefsStore::HasKey(const std::string& key) const {
    return _entries.count(key) != 0;
}

void MemoryPrefsStore::DeleteKey(const std::string& key) {
    _entries.erase(key);
}

void MemoryPrefsStore::DeleteAll() {
    _entries.clear();
}

std::vector<PrefEntry> MemoryPrefsStore::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(_entries.size());
    for (const auto& [key, entry] : _entries) out.push_back(entry);
    return out;
}

}  // namespace platform
