#include "platform/SqlitePrefsStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <system_error>

#include "engine/Log.h"

namespace platform {

namespace {

// Marks prefs.db as this game's file ('OGAR'); a file with another id belongs to someone else.
constexpr int kApplicationId = 0x4F474152;
constexpr int kSchemaVersion = 1;

// Stored values of the `type` column.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

const char* const kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
    "INSERT INTO meta(key, value) VALUES('game', 'orbit-garage'), ('schema', '1');"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER, fvalue REAL,"
    " svalue TEXT);"
    "PRAGMA application_id = 1330069842;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1330069842 && kSchemaVersion == 1, "schema text out of date");

// A file that SQLite reads as garbage is moved aside; anything else (locked, unreadable,
// read-only, disk full) is a passing condition of the machine and is retried later.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += std::string(": ") + msg;
    }
    return text;
}

// Runs a statement that yields one integer; rc receives SQLite's result code.
bool QueryInt(sqlite3* db, const char* sql, sqlite3_int64& out, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int64(stmt, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_ERROR;
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col)))
                : std::string();
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

}  // namespace

std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const std::filesystem::path& dataDir) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(dataDir));
    store->Connect();
    return store;
}

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path dataDir)
    : _dataDir(std::move(dataDir)), _file(_dataDir / "prefs.db") {}

SqlitePrefsStore::~SqlitePrefsStore() {
    Disconnect();
}

bool SqlitePrefsStore::Connect() {
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    if (ec) {
        ReportFailure(engine::Format("cannot create the data directory %s (%s)", _dataDir.c_str(),
                                     ec.message().c_str()));
        return false;
    }
    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Damaged) {
        Disconnect();
        if (!MoveAside(reason)) return false;  // left untouched; retried at the next save
        result = TryOpen(reason);
    }
    if (result != OpenResult::Ok) {
        Disconnect();
        ReportFailure(engine::Format("cannot open %s (%s)", _file.c_str(), reason.c_str()));
        // Without the saved values the game would start over and, once the file opens again,
        // write its fresh values over the player's progress: read them without writing.
        if (!_readWithoutWriting) _readWithoutWriting = LoadReadOnly();
        return false;
    }
    return true;
}

bool SqlitePrefsStore::LoadReadOnly() {
    if (!Exists(_file)) return true;  // nothing saved yet
    // Only a file that cannot be written now is read without locks: another process holding
    // the lock may be in the middle of writing it. Nearly full counts as full: the -shm file
    // alone takes 32 KiB.
    struct statvfs disk {};
    const bool readOnly =
        ::access(_dataDir.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES);
    const bool full = ::statvfs(_dataDir.c_str(), &disk) == 0 &&
                      static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < (1u << 20);
    if (!readOnly && !full) return false;
    std::error_code ec;
    const auto walSize = std::filesystem::file_size(_file.string() + "-wal", ec);
    if (!ec && walSize > 0) {
        // The newest commits sit in the -wal file, which only a writable open merges.
        engine::Log::Error(engine::Format(
            "save store: %s has commits not yet merged and cannot be read now; the saved values "
            "are loaded once it opens",
            _file.c_str()));
        return false;
    }
    // An immutable open takes no lock and creates no -shm file, so it works on a read-only or
    // full disk; with no -wal file the main file holds every commit.
    std::string uri = "file:";
    for (unsigned char c : _file.string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
            uri += engine::Format("%%%02X", c);
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string reason;
    bool fresh = false;
    const size_t before = _entries.size();
    if (rc == SQLITE_OK && Validate(reason, fresh) == OpenResult::Ok) {
        if (!fresh) LoadRows();
        engine::Log::Info(
            engine::Format("save store: read %zu saved entries from %s without writing",
                           _entries.size() - before, _file.c_str()));
        Disconnect();
        return true;
    }
    engine::Log::Error(
        engine::Format("save store: cannot read %s either (%s)", _file.c_str(),
                       rc == SQLITE_OK ? reason.c_str() : Describe(_db, rc).c_str()));
    Disconnect();
    return false;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::TryOpen(std::string& reason) {
    int rc =
        sqlite3_open_v2(_file.c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        reason = Describe(_db, rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    bool fresh = false;
    OpenResult result = Validate(reason, fresh);
    if (result != OpenResult::Ok) return result;

    // WAL with synchronous=NORMAL: a commit costs no fsync, and a power loss can at worst
    // roll back the latest commits, never corrupt the file.
    sqlite3_stmt* stmt = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(_db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        mode = ColumnText(stmt, 0);
    }
    sqlite3_finalize(stmt);
    if (mode != "wal") {
        engine::Log::Warn(engine::Format(
            "save store: %s could not switch to WAL journaling (%s); saves stay safe but slower",
            _file.c_str(), Describe(_db, sqlite3_errcode(_db)).c_str()));
    }
    sqlite3_exec(_db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);

    if (fresh && !CreateSchema(reason)) return OpenResult::Unavailable;
    if (!PrepareStatements(reason)) return OpenResult::Unavailable;
    LoadRows();
    return OpenResult::Ok;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::Validate(std::string& reason, bool& fresh) {
    auto failed = [&](int rc) {
        reason = Describe(_db, rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    sqlite3_int64 appId = 0, version = 0, tables = 0;
    int rc = SQLITE_OK;
    // The first read of the header is where a file that is not SQLite at all shows up.
    if (!QueryInt(_db, "PRAGMA application_id", appId, rc)) return failed(rc);

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &stmt, nullptr);
    std::string check;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) check = ColumnText(stmt, 0);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed(rc);
    if (check != "ok") {
        reason = "integrity check failed: " + check;
        return OpenResult::Damaged;
    }

    if (!QueryInt(_db, "PRAGMA user_version", version, rc)) return failed(rc);
    if (!QueryInt(_db, "SELECT count(*) FROM sqlite_master", tables, rc)) return failed(rc);
    if (appId == 0 && version == 0 && tables == 0) {
        fresh = true;  // an empty file (new, or created just before a crash)
        return OpenResult::Ok;
    }
    if (appId != kApplicationId) {
        reason =
            engine::Format("application id 0x%08llx is not this game's (0x%08x)",
                           static_cast<unsigned long long>(appId) & 0xffffffffULL, kApplicationId);
        return OpenResult::Damaged;
    }
    if (version != kSchemaVersion) {
        reason = engine::Format("schema version %lld, expected %d", static_cast<long long>(version),
                                kSchemaVersion);
        return OpenResult::Damaged;
    }
    std::string columns;
    rc = sqlite3_prepare_v2(_db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1,
                            &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) columns += ColumnText(stmt, 0) + ",";
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return failed(rc);
    sqlite3_int64 meta = 0;
    if (!QueryInt(_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta'",
                  meta, rc)) {
        return failed(rc);
    }
    if (columns != "key,type,ivalue,fvalue,svalue," || meta != 1) {
        reason = "unexpected tables (prefs columns: " + (columns.empty() ? "none" : columns) +
                 (meta == 1 ? ")" : " and no meta table)");
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

bool SqlitePrefsStore::CreateSchema(std::string& reason) {
    char* err = nullptr;
    if (sqlite3_exec(_db, kCreateSchema, nullptr, nullptr, &err) == SQLITE_OK) return true;
    reason = std::string("cannot create the tables: ") + (err ? err : "unknown error");
    sqlite3_free(err);
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SqlitePrefsStore::PrepareStatements(std::string& reason) {
    const char* upsert =
        "INSERT OR REPLACE INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, "
        "?5)";
    const char* remove = "DELETE FROM prefs WHERE key = ?1";
    int rc = sqlite3_prepare_v3(_db, upsert, -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(_db, remove, -1, SQLITE_PREPARE_PERSISTENT, &_delete, nullptr);
    }
    if (rc != SQLITE_OK) reason = Describe(_db, rc);
    return rc == SQLITE_OK;
}

void SqlitePrefsStore::LoadRows() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, type, ivalue, fvalue, svalue FROM prefs", -1,
                                &stmt, nullptr);
    auto skip = [&](const std::string& key, const char* why) {
        engine::Log::Warn(engine::Format(
            "save store: entry \"%s\" in %s %s; skipped (left in the file), its default is used",
            key.c_str(), _file.c_str(), why));
    };
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
            skip("", "has no key");
            rc = SQLITE_OK;
            continue;
        }
        rc = SQLITE_OK;
        PrefEntry entry;
        entry.key = ColumnText(stmt, 0);
        // Values written before a failed reopen are newer than the file's.
        if (_clearAll || _dirty.count(entry.key) || _entries.count(entry.key)) continue;
        sqlite3_int64 type = sqlite3_column_int64(stmt, 1);
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER ||
            (type != kTypeInt && type != kTypeFloat && type != kTypeString)) {
            skip(entry.key,
                 engine::Format("has unknown type '%s'", ColumnText(stmt, 1).c_str()).c_str());
            continue;
        }
        int valueCol = type == kTypeInt ? 2 : type == kTypeFloat ? 3 : 4;
        if (sqlite3_column_type(stmt, valueCol) == SQLITE_NULL) {
            skip(entry.key, "has no value");
            continue;
        }
        if (type == kTypeInt) {
            sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (sqlite3_column_type(stmt, 2) != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
                skip(entry.key,
                     engine::Format("holds '%s', not a 32-bit integer", ColumnText(stmt, 2).c_str())
                         .c_str());
                continue;
            }
            entry.type = PrefType::Int;
            entry.i = static_cast<int>(v);
        } else if (type == kTypeFloat) {
            double v = sqlite3_column_double(stmt, 3);
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
                skip(entry.key, engine::Format("holds %g, out of float range", v).c_str());
                continue;
            }
            entry.type = PrefType::Float;
            entry.f = static_cast<float>(v);
        } else {
            entry.type = PrefType::String;
            entry.s = ColumnText(stmt, 4);
        }
        std::string key = entry.key;
        _entries.emplace(std::move(key), std::move(entry));
    }
    if (rc != SQLITE_DONE) {
        engine::Log::Error(engine::Format("save store: reading %s stopped early (%s)",
                                          _file.c_str(), Describe(_db, rc).c_str()));
    }
    sqlite3_finalize(stmt);
}

bool SqlitePrefsStore::MoveAside(const std::string& reason) {
    std::string base = _file.string() + ".damaged-" + TimeStamp();
    std::string target = base;
    for (int n = 1; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(_file, target, ec);
    if (ec) {
        ReportFailure(engine::Format(
            "%s is damaged (%s) and cannot be moved aside to %s (%s); it is left untouched",
            _file.c_str(), reason.c_str(), target.c_str(), ec.message().c_str()));
        return false;
    }
    bool moved = true;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = _file.string() + suffix;
        if (!Exists(side)) continue;
        std::filesystem::rename(side, target + suffix, ec);
        if (ec) {
            engine::Log::Error(engine::Format("save store: cannot move %s aside to %s%s (%s)",
                                              side.c_str(), target.c_str(), suffix,
                                              ec.message().c_str()));
            moved = false;
        }
    }
    engine::Log::Warn(engine::Format(
        "save store: %s is damaged or not this game's (%s); moved it aside to %s and started a "
        "fresh store",
        _file.c_str(), reason.c_str(), target.c_str()));
    return moved;
}

void SqlitePrefsStore::Disconnect() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

bool SqlitePrefsStore::Commit(std::string& reason) {
    if (_dirty.empty() && !_clearAll) return true;
    int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && _clearAll) {
        rc = sqlite3_exec(_db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    }
    for (auto it = _dirty.begin(); rc == SQLITE_OK && it != _dirty.end(); ++it) {
        auto found = _entries.find(*it);
        sqlite3_stmt* stmt = found != _entries.end() ? _upsert : _delete;
        sqlite3_bind_text64(stmt, 1, it->data(), it->size(), SQLITE_STATIC, SQLITE_UTF8);
        if (found != _entries.end()) {
            const PrefEntry& e = found->second;
            sqlite3_bind_null(stmt, 3);
            sqlite3_bind_null(stmt, 4);
            sqlite3_bind_null(stmt, 5);
            switch (e.type) {
                case PrefType::Int:
                    sqlite3_bind_int(stmt, 2, kTypeInt);
                    sqlite3_bind_int(stmt, 3, e.i);
                    break;
                case PrefType::Float:
                    sqlite3_bind_int(stmt, 2, kTypeFloat);
                    sqlite3_bind_double(stmt, 4, e.f);
                    break;
                case PrefType::String:
                    sqlite3_bind_int(stmt, 2, kTypeString);
                    sqlite3_bind_text64(stmt, 5, e.s.data(), e.s.size(), SQLITE_STATIC,
                                        SQLITE_UTF8);
                    break;
            }
        }
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    reason = Describe(_db, rc);
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // A connection that SQLite opened read-only stays so: reopen once the file may be writable.
    if ((rc & 0xff) == SQLITE_READONLY) Disconnect();
    return false;
}

bool SqlitePrefsStore::Save() {
    if (!_db && !Connect()) return false;
    std::string reason;
    size_t pending = _dirty.size();
    if (!Commit(reason)) {
        ReportFailure(engine::Format("cannot write %zu changed entries to %s (%s)", pending,
                                     _file.c_str(), reason.c_str()));
        return false;
    }
    if (_failing) {
        engine::Log::Info(engine::Format(
            "save store: %s is written again; %zu pending entries saved", _file.c_str(), pending));
        _failing = false;
    }
    _dirty.clear();
    _clearAll = false;
    return true;
}

void SqlitePrefsStore::ReportFailure(const std::string& what) {
    if (_failing) return;
    _failing = true;
    engine::Log::Error("save store: " + what +
                       "; the game keeps every value in memory and retries at the next save");
}

void SqlitePrefsStore::Put(PrefEntry entry) {
    std::string key = entry.key;
    _dirty.insert(key);
    _entries.insert_or_assign(std::move(key), std::move(entry));
}

void SqlitePrefsStore::SetInt(const std::string& key, int v) {
    Put(PrefEntry{key, PrefType::Int, v, 0, {}});
}

void SqlitePrefsStore::SetFloat(const std::string& key, float v) {
    Put(PrefEntry{key, PrefType::Float, 0, v, {}});
}

void SqlitePrefsStore::SetString(const std::string& key, const std::string& v) {
    Put(PrefEntry{key, PrefType::String, 0, 0, v});
}

int SqlitePrefsStore::GetInt(const std::string& key, int def) const {
    auto it = _entries.find(key);
    return it != _entries.end() && it->second.type == PrefType::Int ? it->second.i : def;
}

float SqlitePrefsStore::GetFloat(const std::string& key, float def) const {
    auto it = _entries.find(key);
    return it != _entries.end() && it->second.type == PrefType::Float ? it->second.f : def;
}

std::string SqlitePrefsStore::GetString(const std::string& key, const std::string& def) const {
    auto it = _entries.find(key);
    return it != _entries.end() && it->second.type == PrefType::String ? it->second.s : def;
}

bool SqlitePrefsStore::HasKey(const std::string& key) const {
    return _entries.count(key) != 0;
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    // Marked even when not cached: the file may hold it (a skipped row, or not loaded yet).
    _entries.erase(key);
    _dirty.insert(key);
}

void SqlitePrefsStore::DeleteAll() {
    _entries.clear();
    _dirty.clear();
    _clearAll = true;
}

std::vector<PrefEntry> SqlitePrefsStore::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(_entries.size());
    for (const auto& [key, entry] : _entries) out.push_back(entry);
    return out;
}

}  // namespace platform
