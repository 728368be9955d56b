#pragma once
// The save store of the web build: the browser's localStorage, holding the whole store as one
// versioned, checksummed blob written at each Save() under NAME. The previous good blob is kept
// as NAME.prev and used when the newest fails its checksum; a damaged blob is first kept aside
// as NAME.damaged (NAME.prev.damaged), so nothing damaged is ever lost to a write. Storage that
// cannot be read is not "no save": the game plays in memory, says so, and writes nothing over
// the stored save. A refused write (quota) of either copy is logged and shown once; play goes on.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/PrefsStore.h"

namespace platform {

class WebPrefsStore final : public PrefsStore {
public:
    /// Opens the store under `name` in localStorage (reads the newest good blob).
    static std::unique_ptr<PrefsStore> Open(const std::string& name);
    /// Called once when the browser refuses to store the save (quota, private mode), with the
    /// string id of the text to show.
    static void SetWarningCallback(std::function<void(const std::string&)> callback);

    void SetInt(const std::string& key, int v) override;
    void SetFloat(const std::string& key, float v) override;
    void SetString(const std::string& key, const std::string& v) override;
    int GetInt(const std::string& key, int def) const override;
    float GetFloat(const std::string& key, float def) const override;
    std::string GetString(const std::string& key, const std::string& def) const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    /// Writes the blob (the old one becomes the previous copy); false when the browser refused.
    bool Save() override;
    std::vector<PrefEntry> Entries() const override;

private:
    explicit WebPrefsStore(std::string name) : _name(std::move(name)) {}
    bool Load();
    void KeepAside(const std::string& from, const std::string& to);
    std::string _name;
    std::map<std::string, PrefEntry> _entries;
    bool _dirty = false;
    bool _warned = false;
    bool _warnedBackup = false;
    bool _warnedReadable = false;
    double _noticeMs = 0;       // when the player was last told the save cannot be read
    bool _unreadable = false;   // the storage threw at the start: never write this session
    bool _keepDamaged = false;  // a damaged blob could not be kept aside: never write over it
};

}  // namespace platform
