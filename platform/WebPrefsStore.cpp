#include "platform/WebPrefsStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

#include "engine/Log.h"
#include "platform/PrefsBlob.h"

// clang-format off
// localStorage access. A read stores a malloc'd copy in *out (null when the key is absent) and
// returns 0 (absent), 2 (present) or 3 (present but empty), or returns 1 when the browser threw (storage disabled, blocked, broken); writes
// return 0 on success and 1 when the browser refused (quota exceeded, storage disabled).
EM_JS(int, og_storage_get, (const char* key, char** out), {
    HEAPU32[out >> 2] = 0;
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v == null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        HEAPU32[out >> 2] = p;
        return v.length > 0 && p != 0 ? 2 : 3;
    } catch (e) {
        return 1;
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
// Copies the stored text of one key to another inside the browser (exactly, whatever it holds);
// 0 done, 1 refused.
EM_JS(int, og_storage_copy, (const char* from, const char* to), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(from));
        if (v == null) return 0;
        var key = UTF8ToString(to);
        if (window.localStorage.getItem(key) === v) return 0;
        window.localStorage.setItem(key, v);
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

// The stored text under `key` ("" when absent, `present` whether the key exists at all: a blob
// may start with a NUL); false when the browser could not be asked.
bool Read(const std::string& key, std::string& out, bool* present = nullptr) {
    char* p = nullptr;
    out.clear();
    const int r = og_storage_get(key.c_str(), &p);
    if (present) *present = r >= 2;
    if (r == 1) return false;
    if (p) {
        out = p;
        std::free(p);
    }
    return true;
}

void Notify(const std::string& text) {
    if (g_warning) g_warning(text);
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

bool WebPrefsStore::Load() {
    std::vector<PrefEntry> entries;
    std::string error, newest, previous;
    bool newestThere = false, previousThere = false;
    if (!Read(_name, newest, &newestThere) || !Read(_name + ".prev", previous, &previousThere)) {
        // Not "no save": the save may be there and merely unreadable now. Nothing is written
        // until a read succeeds, so a fresh game never replaces it.
        _unreadable = true;
        engine::Log::Error(
            "save store: the browser's storage cannot be read now; playing in memory, nothing "
            "is written until it can be read (reload the page to retry at once)");
        Notify("save.web_unread");
        _noticeMs = emscripten_get_now();
        return false;
    }
    _unreadable = false;
    const bool newestGood = newestThere && PrefsBlob::Decode(newest, entries, error);
    if (!newestGood) {
        if (newestThere) {
            engine::Log::Warn("save store: the newest save in the browser is damaged (" + error +
                              "); it is kept as " + _name +
                              ".damaged and the previous copy is used");
            KeepAside(_name, _name + ".damaged");
        }
        entries.clear();
        if (previousThere && !PrefsBlob::Decode(previous, entries, error)) {
            engine::Log::Warn("save store: the previous save copy is damaged too (" + error +
                              "); it is kept as " + _name +
                              ".prev.damaged and a fresh game starts");
            KeepAside(_name + ".prev", _name + ".prev.damaged");
            entries.clear();
        }
    }
    for (auto& e : entries) _entries[e.key] = e;
    return true;
}

void WebPrefsStore::KeepAside(const std::string& from, const std::string& to) {
    // Copied inside the browser, byte for byte (a damaged blob may hold anything).
    if (og_storage_copy(from.c_str(), to.c_str()) != 0) {
        engine::Log::Error(
            "save store: the damaged save cannot be kept as " + to +
            " (storage full); it is left where it is and nothing replaces it this session");
        _keepDamaged = true;
    }
}

bool WebPrefsStore::Save() {
    if (!_dirty) return true;
    if (_unreadable) {
        // Try again: once the storage answers, the save it holds is the player's. The game in
        // memory started fresh, so it must not replace that save; reloading the page opens it.
        std::string probe, previous;
        bool probeThere = false, previousThere = false;
        const bool readable =
            Read(_name, probe, &probeThere) && Read(_name + ".prev", previous, &previousThere);
        if (readable && !probeThere && !previousThere) {
            engine::Log::Info(
                "save store: the browser's storage answers again and holds no save; saving "
                "resumes");
            _unreadable = false;
            return Save();
        }
        if (!readable && emscripten_get_now() - _noticeMs > 60000) {
            // Still unreadable: remind the player now and then that nothing is being saved.
            _noticeMs = emscripten_get_now();
            Notify("save.web_unread");
        }
        if (readable && !_warnedReadable) {
            _warnedReadable = true;
            engine::Log::Warn(
                "save store: the browser's storage can be read again; reload the page to continue "
                "the saved game (this session's progress is not written over it)");
            Notify("save.web_readable");
        }
        return false;
    }
    if (_keepDamaged) return false;
    const std::string blob = PrefsBlob::Encode(Entries());
    std::string current;
    bool currentThere = false;
    if (!Read(_name, current, &currentThere)) {
        engine::Log::Error(
            "save store: the browser's storage cannot be read before writing; the save waits");
        return false;
    }
    std::vector<PrefEntry> probe;
    std::string error;
    // Keep the last good blob as the fallback copy before replacing it; a damaged one is kept
    // aside under its own key first.
    if (currentThere) {
        if (PrefsBlob::Decode(current, probe, error)) {
            if (og_storage_set((_name + ".prev").c_str(), current.c_str()) != 0 && !_warnedBackup) {
                _warnedBackup = true;
                engine::Log::Error(
                    "save store: the browser refused the backup copy " + _name +
                    ".prev (storage nearly full); only the newest save is kept, free some "
                    "space for this site");
                Notify("save.web_backup_refused");
            }
        } else {
            KeepAside(_name, _name + ".damaged");
            if (_keepDamaged) return false;
        }
    }
    if (og_storage_set(_name.c_str(), blob.c_str()) != 0) {
        const std::string msg =
            "the browser refused to store the save (storage full or disabled); progress is kept "
            "while the page stays open";
        if (!_warned) {
            _warned = true;
            engine::Log::Error("save store: " + msg);
            Notify("save.web_storage_full");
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
