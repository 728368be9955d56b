#pragma once
// The desktop save store: one SQLite file, prefs.db, in the data directory.
//
// Every entry is cached in memory; writes land there at once and are remembered as dirty.
// Save() commits the dirty entries and deletions in one transaction (WAL journal,
// synchronous=NORMAL), so a Save() that has returned survives a killed process and Save() stays
// cheap enough to call after every write. Nothing reaches the file without Save(): the
// destructor does not flush, so the quit path calls Save() like every other write site.
//
// Failures are never fatal: a failed commit keeps the values in memory and is retried at the
// next Save(); a damaged or foreign file is moved aside (never deleted) and a fresh store is
// started; a data directory that cannot be written leaves the store working in memory while
// Save() returns false and retries opening the file.
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePrefsStore final : public PrefsStore {
public:
    /// Opens (or creates) prefs.db in `dataDir`, creating the directory. Never fails: see above.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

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
    /// Commits pending writes; false (logged once per failure streak) when they stay pending.
    bool Save() override;
    /// Every entry, sorted by key.
    std::vector<PrefEntry> Entries() const override;

private:
    enum class OpenResult { Ok, Damaged, Unavailable };

    explicit SqlitePrefsStore(std::filesystem::path dataDir);
    // Opens the file, moving a damaged one aside; leaves _db null when it cannot be opened.
    bool Connect();
    OpenResult TryOpen(std::string& reason);
    OpenResult Validate(std::string& reason, bool& fresh);
    bool CreateSchema(std::string& reason);
    bool PrepareStatements(std::string& reason);
    void LoadRows();
    bool MoveAside(const std::string& reason);
    // Reads the saved entries through a read-only, lock-free open when the file cannot be opened
    // for writing; false when they cannot be read (yet).
    bool LoadReadOnly();
    void Disconnect();
    bool Commit(std::string& reason);
    void Put(PrefEntry entry);
    void ReportFailure(const std::string& what);

    std::filesystem::path _dataDir;
    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::map<std::string, PrefEntry> _entries;
    std::set<std::string> _dirty;      // keys written or deleted since the last commit
    bool _clearAll = false;            // DeleteAll() since the last commit
    bool _failing = false;             // inside a streak of failed saves (logged once)
    bool _readWithoutWriting = false;  // the saved entries were read while the file was unwritable
};

}  // namespace platform
