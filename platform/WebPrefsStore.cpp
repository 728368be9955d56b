#include "platform/WebPrefsStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

#include "engine/Log.h"
#include "platform/PrefsBlob.h"

// clang-format off
// localStorage access. Reads return a malloc'd copy (or null); writes return 0 on success and
// 1 when the browser refused (quota exceeded, storage disabled).
EM_JS(char*, og_storage_get, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v == null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, og_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        return 1;
    }
});
EM_JS(void, og_storage_persist, (), {
    try {
        if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
    } catch (e) {
    }
});

// clang-format on

namespace platform {

namespace {
std::function<void(const std::string&)> g_warning;

std::string Read(const std::string& key) {
    char* p = og_storage_get(key.c_str());
    if (!p) return {};
    std::string out(p);
    std::free(p);
    return out;
}
}  // namespace

std::unique_ptr<PrefsStore> WebPrefsStore::Open(const std::string& name) {
    std::unique_ptr<WebPrefsStore> store(new WebPrefsStore(name));
    og_storage_persist();
    store->Load();
    return store;
}

void WebPrefsStore::SetWarningCallback(std::function<void(const std::string&)> callback) {
    g_warning = std::move(callback);
}

void WebPrefsStore::Load() {
    std::vector<PrefEntry> entries;
    std::string error;
    const std::string newest = Read(_name), previous = Read(_name + ".prev");
    if (!newest.empty() && PrefsBlob::Decode(newest, entries, error)) {
    } else {
        if (!newest.empty())
            engine::Log::Warn("save store: the newest save in the browser is damaged (" + error +
                              "); using the previous copy");
        entries.clear();
        if (!previous.empty() && !PrefsBlob::Decode(previous, entries, error)) {
            engine::Log::Warn("save store: the previous save copy is damaged too (" + error +
                              "); starting a fresh game");
            entries.clear();
        }
    }
    for (auto& e : entries) _entries[e.key] = e;
}

bool WebPrefsStore::Save() {
    if (!_dirty) return true;
    const std::string blob = PrefsBlob::Encode(Entries());
    const std::string current = Read(_name);
    std::vector<PrefEntry> probe;
    std::string error;
    // Keep the last good blob as the fallback copy before replacing it.
    if (!current.empty() && PrefsBlob::Decode(current, probe, error))
        og_storage_set((_name + ".prev").c_str(), current.c_str());
    if (og_storage_set(_name.c_str(), blob.c_str()) != 0) {
        const std::string msg =
            "the browser refused to store the save (storage full or disabled); progress is kept "
            "while the page stays open";
        if (!_warned) {
            _warned = true;
            engine::Log::Error("save store: " + msg);
            if (g_warning) g_warning("存储空间不足，进度暂未保存");
        }
        return false;
    }
    _dirty = false;
    return true;
}

void WebPrefsStore::SetInt(const std::string& key, int v) {
    _entries[key] = {key, PrefType::Int, v, 0, {}};
    _dirty = true;
}
void WebPrefsStore::SetFloat(const std::string& key, float v) {
    _entries[key] = {key, PrefType::Float, 0, v, {}};
    _dirty = true;
}
void WebPrefsStore::SetString(const std::string& key, const std::string& v) {
    _entries[key] = {key, PrefType::String, 0, 0, v};
    _dirty = true;
}
int WebPrefsStore::GetInt(const std::string& key, int def) const {
    auto it = _entries.find(key);
    return it != _entries.end() && it->second.type == PrefType::Int ? it->second.i : def;
}
float WebPrefsStore::GetFloat(const std::string& key, float def) const {
    auto it = _entries.find(key);
    return it != _entries.end() && it->second.type == PrefType::Float ? it->second.f : def;
}
std::string WebPrefsStore::GetString(const std::string& key, const std::string& def) const {
    auto it = _entries.find(key);
    return it != _entries.end() && it->second.type == PrefType::String ? it->second.s : def;
}
bool WebPrefsStore::HasKey(const std::string& key) const {
    return _entries.count(key) > 0;
}
void WebPrefsStore::DeleteKey(const std::string& key) {
    if (_entries.erase(key)) _dirty = true;
}
void WebPrefsStore::DeleteAll() {
    _entries.clear();
    _dirty = true;
}
std::vector<PrefEntry> WebPrefsStore::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(_entries.size());
    for (const auto& [k, e] : _entries) out.push_back(e);
    return out;
}

}  // namespace platform
#endif  // __EMSCRIPTEN__
