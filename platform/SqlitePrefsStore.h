#pragma once
// The desktop save store: one SQLite file, prefs.db, in the data directory.
//
// Every entry is cached in memory; writes land there at once and are remembered as dirty.
// Save() commits the dirty entries and deletions in one transaction (WAL journal,
// synchronous=NORMAL, merged into the file every 128 pages so the -wal stays near half a
// megabyte), so a Save() that has returned survives a killed process and Save() stays cheap
// enough to call after every write. Nothing reaches the file without Save(): the
// destructor does not flush, so the quit path calls Save() like every other write site.
//
// Failures are never fatal: a failed commit keeps the values in memory and is retried at the
// next Save(); a damaged or foreign file is moved aside (never deleted) and a fresh store is
// started; a data directory that cannot be written leaves the store working in memory while
// Save() returns false and retries opening the file.
//
// Progress is never replaced: a saved game that exists but cannot be read (locked, or its newest
// commits sit in a -wal file that a read-only or full disk cannot merge and no copy can be read
// either) leaves the store in memory for the whole run and nothing is written over the file; a
// second running game on the same data directory (an advisory lock on prefs.db.lock) reads the
// save and writes nothing. Notice() tells the player.
//
// Every row carries a checksum (table `sums`, with the key's previous value and its checksum),
// so a flipped bit on disk is found when the store opens: the row is restored from its previous
// value when that one is whole, and the event is logged. Saves of older versions have no `sums`
// and load as they are; their rows get checksums at the next commit.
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
    /// The string id of the player's note while saves are not kept (see above), else empty.
    std::string Notice() const override;
    /// The checksum a row of `entry` carries.
    static long long Checksum(const PrefEntry& entry);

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
    // Reads the entries of `file` opened as `uri` (read-only), without writing anything.
    bool ReadFrom(const std::string& uri, const std::filesystem::path& file);
    // Reads the entries from a copy of the file and its -wal in a scratch directory.
    bool ReadCopy();
    // Takes the advisory lock of the data directory; false when another game holds it.
    bool Lock();
    bool EnsureSums(std::string& reason);
    void Disconnect();
    bool Commit(std::string& reason);
    void Put(PrefEntry entry);
    void ReportFailure(const std::string& what);

    std::filesystem::path _dataDir;
    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _sum = nullptr;      // writes a row's checksum, keeping the previous one
    sqlite3_stmt* _sumOnly = nullptr;  // adds a checksum to a row saved without one
    sqlite3_stmt* _unsum = nullptr;
    bool _hasSums = false;            // the open file has the checksum table
    std::set<std::string> _unsummed;  // loaded rows that have no checksum yet
    int _lockFd = -1;
    bool _lockTried = false;
    bool _otherInstance = false;  // another running game holds the data directory
    bool _unread = false;         // the saved game exists but could not be read
    std::map<std::string, PrefEntry> _entries;
    std::set<std::string> _dirty;      // keys written or deleted since the last commit
    bool _clearAll = false;            // DeleteAll() since the last commit
    bool _failing = false;             // inside a streak of failed saves (logged once)
    bool _readWithoutWriting = false;  // the saved entries were read while the file was unwritable
};

}  // namespace platform
