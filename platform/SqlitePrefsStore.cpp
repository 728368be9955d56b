/*
 * Keeps typed key/value settings in an in-memory map and mirrors them to an SQLite file. Setters
 * change the map and mark keys in _dirty; Save writes the marked keys in one transaction,
 * reconnecting first if no connection is open. Connecting validates the file, loads its rows into
 * the map and moves a damaged file aside. A second table holds a checksum and the previous value
 * per key, so loading can detect a damaged row and restore its earlier value. When the file cannot
 * be opened for writing it is read without writing, and if that fails too the run stays in memory.
 */
#include "platform/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/Log.h"

namespace platform {

namespace {

// Marks prefs.db as this game's file ('OGAR'); a file with another id belongs to someone else.
constexpr int kApplicationId = 0x4F474152;
// Validate compares this for equality, so raising it makes existing files count as damaged and be
// moved aside. An addition that older files may lack, like the sums table, leaves it unchanged.
constexpr int kSchemaVersion = 1;

// Stored values of the `type` column.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// One transaction creates the tables and both ids, so a crash halfway leaves no tables and zero
// ids, which Validate takes for a fresh file at the next start.
const char* const kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
    "INSERT INTO meta(key, value) VALUES('game', 'orbit-garage'), ('schema', '1');"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER, fvalue REAL,"
    " svalue TEXT);"
    "CREATE TABLE sums(key TEXT PRIMARY KEY, sum INTEGER, ptype INTEGER, pivalue INTEGER,"
    " pfvalue REAL, psvalue TEXT, psum INTEGER) WITHOUT ROWID;"
    "PRAGMA application_id = 1330069842;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
// The script above spells both numbers out as literals, so the build stops here when a constant
// changes and the text has to follow.
static_assert(kApplicationId == 1330069842 && kSchemaVersion == 1, "schema text out of date");

// The checksum table; files of older versions do not have it (they still open everywhere: the
// prefs table is unchanged).
const char* const kCreateSums =
    "CREATE TABLE IF NOT EXISTS sums(key TEXT PRIMARY KEY, sum INTEGER, ptype INTEGER,"
    " pivalue INTEGER, pfvalue REAL, psvalue TEXT, psum INTEGER) WITHOUT ROWID";

// Keeps the WAL small: merged into the file every 128 pages (half a megabyte) and cut back
// after each merge.
const char* const kWalLimits =
    "PRAGMA wal_autocheckpoint = 128; PRAGMA journal_size_limit = 131072";

// Texts the game shows while saves are not kept.
// String ids of the game's tables; the front-end shows them in the player's language.
const char* const kNoticeOtherGame = "save.other_game";
// Lasts for the rest of the run, because nothing resets _unread once it is set.
const char* const kNoticeUnread = "save.unread";
// Goes away after the next successful Save, which clears _failing.
const char* const kNoticeFailing = "save.failing";

// A file that SQLite reads as garbage is moved aside; anything else (locked, unreadable,
// read-only, disk full) is a passing condition of the machine and is retried later.
bool IsDamage(int rc) {
    // Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff gives 11, which is SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Joins the generic text of rc with the connection's own message, dropping the latter when both
// are the same. The connection's message belongs to its latest call, so call this before another
// SQLite call on db replaces it. A null db gives the generic text alone.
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
            // A statement without a row becomes an error, so a true result means that out was
            // really set.
            rc = SQLITE_ERROR;
        }
    }
    // Finalizing null does nothing, so this also covers a failed prepare.
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

// Copies the text, because SQLite's pointer dies at the next step or finalize. The length comes
// from the byte count, which keeps embedded zero bytes, and is asked for after the text because
// fetching the text may convert the value. NULL gives an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col)))
                : std::string();
}

// Local time as 8 digits, a dash and 6 digits: 15 characters, well within the buffer. Two calls in
// the same second give the same text, which MoveAside resolves with a counter.
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Whether the open file has the checksum table.
bool HasSums(sqlite3* db) {
    // A failed query also answers false; EnsureSums can live with that because its CREATE TABLE
    // has IF NOT EXISTS.
    sqlite3_int64 n = 0;
    int rc = SQLITE_OK;
    return QueryInt(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sums'",
                    n, rc) &&
           n == 1;
}

// The file as an SQLite URI, its special characters escaped.
std::string FileUri(const std::filesystem::path& file) {
    // Callers append "?mode=ro" or "?immutable=1", so a raw '?' in the path would start the
    // parameters too early: "a?b" becomes "a%3Fb". Bytes from 0x7f up are escaped one by one, so a
    // two-byte UTF-8 letter turns into two %XX groups. The loop variable is unsigned so that those
    // bytes compare as large values, not negative ones.
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f)
            uri += engine::Format("%%%02X", c);
        else
            uri += static_cast<char>(c);
    }
    return uri;
}

// The error_code overload keeps a file system error from throwing; such an error reads as "not
// there".
bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

}  // namespace

// Returns a store even when connecting fails. It then works from memory, and Save tries to connect
// again.
std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const std::filesystem::path& dataDir) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(dataDir));
    store->Connect();
    return store;
}

// The result is stored in the file, so the byte order, the constants and the mixing order are part
// of the file format. Hashing the key as well means that a value that ends up under another key
// does not match.
long long SqlitePrefsStore::Checksum(const PrefEntry& e) {
    // FNV-1a over the key, the type and the value's bytes.
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ULL;
        }
    };
    mix(e.key.data(), e.key.size());
    // This uses the enum's own number, not the kType constants, so reordering PrefType would make
    // existing checksums fail.
    const unsigned char type = static_cast<unsigned char>(e.type) + 1;
    mix(&type, 1);
    switch (e.type) {
        case PrefType::Int: {
            // Fixed low-byte-first order makes the sum the same on any machine: 258 is mixed as 02
            // 01 00 00.
            const uint32_t v = static_cast<uint32_t>(e.i);
            const unsigned char b[4] = {
                static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
            mix(b, 4);
            break;
        }
        case PrefType::Float: {
            uint32_t bits = 0;
            std::memcpy(&bits, &e.f, sizeof bits);
            const unsigned char b[4] = {
                static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
            mix(b, 4);
            break;
        }
        case PrefType::String:
            mix(e.s.data(), e.s.size());
            break;
    }
    // SQLite integers are signed 64-bit, so the same bits are reused as a signed number; hashes
    // from 2^63 up are stored as negative values.
    long long out = 0;
    std::memcpy(&out, &h, sizeof out);
    return out;
}

// Returns false just when another process holds the lock; where locking is impossible the store
// goes on without it. The descriptor stays open because closing it releases the flock. The lock
// has its own file since MoveAside may rename prefs.db, and a lock on that file would go away with
// it.
bool SqlitePrefsStore::Lock() {
    const std::filesystem::path lockFile = _dataDir / "prefs.db.lock";
    _lockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lockFd < 0) return true;  // an unwritable directory: nothing can be written anyway
    if (::flock(_lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(_lockFd);
    _lockFd = -1;
    if (err != EWOULDBLOCK) return true;  // no locks on this file system; carry on
    engine::Log::Error(engine::Format(
        "save store: another running game uses %s (it holds %s); this one reads the save and "
        "writes nothing: close the other game to keep this one's progress",
        _dataDir.c_str(), lockFile.c_str()));
    return false;
}

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path dataDir)
    : _dataDir(std::move(dataDir)), _file(_dataDir / "prefs.db") {}

// The database closes before the lock is released, so another game cannot take the lock while this
// one still has the file open. Changes made since the last Save are not written here.
SqlitePrefsStore::~SqlitePrefsStore() {
    Disconnect();
    if (_lockFd >= 0) ::close(_lockFd);
}

// The order is a priority: a second instance also has _failing set by ReportFailure, and possibly
// _unread, but the other running game is the cause worth showing. An empty string means that saves
// are being kept.
std::string SqlitePrefsStore::Notice() const {
    if (_otherInstance) return kNoticeOtherGame;
    if (_unread) return kNoticeUnread;
    if (_failing) return kNoticeFailing;
    return {};
}

// Returns true with _db open, its statements prepared and the rows loaded; each false return
// leaves _db null, so the next Save comes back here. Open calls it once at the start.
bool SqlitePrefsStore::Connect() {
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    if (ec) {
        ReportFailure(engine::Format("cannot create the data directory %s (%s)", _dataDir.c_str(),
                                     ec.message().c_str()));
        return false;
    }
    // The lock is tried once per store and its answer kept. If a later retry could win the lock,
    // this run would write its old values over what the other game had saved in the meantime.
    if (!_lockTried) {
        _lockTried = true;
        _otherInstance = !Lock();
    }
    if (_otherInstance || _unread) {
        // Nothing is ever written: the other game's file, or a save this run could not read.
        if (_otherInstance && !_readWithoutWriting && !_unread) {
            // A missing file counts as read, since there is nothing to lose. Either outcome sets a
            // flag, so this read is not repeated at later saves.
            _readWithoutWriting = !Exists(_file) || ReadFrom(FileUri(_file) + "?mode=ro", _file);
            _unread = !_readWithoutWriting;
        }
        ReportFailure(
            _otherInstance
                ? engine::Format("another running game holds %s", _dataDir.c_str())
                : engine::Format("the saved game in %s could not be read at start", _file.c_str()));
        return false;
    }
    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Damaged) {
        // The connection has to be closed before its files are renamed, or it would go on using
        // them under their new name.
        Disconnect();
        if (!MoveAside(reason)) return false;  // left untouched; retried at the next save
        // The second attempt runs on a newly created file. If that one is reported as damaged too,
        // it is handled like any failed open below, with no second move.
        result = TryOpen(reason);
    }
    if (result != OpenResult::Ok) {
        Disconnect();
        ReportFailure(engine::Format("cannot open %s (%s)", _file.c_str(), reason.c_str()));
        // Without the saved values the game would start over and, once the file opens again,
        // write its fresh values over the player's progress: read them without writing.
        if (!_readWithoutWriting) {
            // Once this has succeeded it is not repeated. When a later save manages to open the
            // file, LoadRows skips the keys already in memory, so values changed meanwhile
            // survive.
            _readWithoutWriting = LoadReadOnly();
            if (!_readWithoutWriting && Exists(_file)) {
                // The game would start over and, once the file opens, write its fresh values
                // over the player's: this run keeps to memory and leaves the file alone.
                _unread = true;
                engine::Log::Error(engine::Format(
                    "save store: the saved game in %s cannot be read now; this run plays in "
                    "memory and writes nothing over it (restart once the disk is writable and "
                    "the file is not in use)",
                    _file.c_str()));
            }
        }
        return false;
    }
    return true;
}

// Returns true when the saved values are in memory or there are none. False makes Connect set
// _unread if the file exists, which stops writing for the rest of the run.
bool SqlitePrefsStore::LoadReadOnly() {
    if (!Exists(_file)) return true;  // nothing saved yet
    // Only a file that cannot be written now is read without locks: another process holding
    // the lock may be in the middle of writing it. Nearly full counts as full: the -shm file
    // alone takes 32 KiB.
    struct statvfs disk {};
    // errno is looked at just after access has failed, so a missing directory, for example, does
    // not pass for a read-only one.
    const bool readOnly =
        ::access(_dataDir.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES);
    // Free space is blocks times block size, compared with 1 MiB: 200 free blocks of 4096 bytes
    // are 819200 and count as full, while 256 blocks are exactly 1048576 and do not.
    const bool full = ::statvfs(_dataDir.c_str(), &disk) == 0 &&
                      static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < (1u << 20);
    if (!readOnly && !full) return false;
    std::error_code ec;
    // A missing -wal file sets ec, and that case goes on to the direct read below, as does an
    // empty one.
    const auto walSize = std::filesystem::file_size(_file.string() + "-wal", ec);
    if (!ec && walSize > 0) {
        // The newest commits sit in the -wal file, which only a writable open merges: read a
        // merged copy in a scratch directory instead.
        if (ReadCopy()) return true;
        engine::Log::Error(engine::Format(
            "save store: %s has commits not yet merged and no copy of it can be read either",
            _file.c_str()));
        return false;
    }
    // An immutable open takes no lock and creates no -shm file, so it works on a read-only or
    // full disk; with no -wal file the main file holds every commit.
    return ReadFrom(FileUri(_file) + "?immutable=1", _file);
}

// Loads the rows through a temporary read-only connection and closes it on both paths, so _db is
// null afterwards and Save cannot commit through it. A file that Validate calls damaged is just
// reported here, not moved aside.
bool SqlitePrefsStore::ReadFrom(const std::string& uri, const std::filesystem::path& file) {
    int rc = sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string reason;
    bool fresh = false;
    // The map may already hold values set by the game, so the log counts the difference and not
    // the total.
    const size_t before = _entries.size();
    if (rc == SQLITE_OK && Validate(reason, fresh) == OpenResult::Ok) {
        _hasSums = HasSums(_db);
        // A fresh file has no prefs table to select from.
        if (!fresh) LoadRows();
        engine::Log::Info(
            engine::Format("save store: read %zu saved entries from %s without writing",
                           _entries.size() - before, file.c_str()));
        Disconnect();
        return true;
    }
    engine::Log::Error(
        engine::Format("save store: cannot read %s either (%s)", file.c_str(),
                       rc == SQLITE_OK ? reason.c_str() : Describe(_db, rc).c_str()));
    Disconnect();
    return false;
}

// Used when the disk is read-only or nearly full and commits are waiting in the -wal file. It
// fails, leaving the map alone, if the scratch directory or either copy cannot be made.
bool SqlitePrefsStore::ReadCopy() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orbit-garage-save-XXXXXX";
    // mkdtemp replaces the trailing X characters inside the string itself, so pattern holds the
    // real directory name afterwards.
    if (!::mkdtemp(pattern.data())) return false;
    const std::filesystem::path scratch = pattern;
    std::error_code ec;
    const std::filesystem::path copy = scratch / "prefs.db";
    std::filesystem::copy_file(_file, copy, ec);
    // SQLite finds the -wal file by the database's name plus a suffix, so the copy has to follow
    // the same naming or its commits would be ignored.
    if (!ec) std::filesystem::copy_file(_file.string() + "-wal", copy.string() + "-wal", ec);
    bool ok = false;
    if (!ec) {
        // A writable open of the copy merges its -wal; the player's file is not touched.
        int rc = sqlite3_open_v2(copy.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr);
        std::string reason;
        bool fresh = false;
        if (rc == SQLITE_OK && Validate(reason, fresh) == OpenResult::Ok) {
            _hasSums = HasSums(_db);
            const size_t before = _entries.size();
            if (!fresh) LoadRows();
            engine::Log::Info(engine::Format(
                "save store: read %zu saved entries of %s from a merged copy, without writing",
                _entries.size() - before, _file.c_str()));
            ok = true;
        }
        // Closed before the directory is removed, so that SQLite is done with the copy and its
        // side files.
        Disconnect();
    }
    std::filesystem::remove_all(scratch, ec);
    return ok;
}

// On a result other than Ok the connection may still be open, and the caller has to call
// Disconnect before renaming the file or trying again.
SqlitePrefsStore::OpenResult SqlitePrefsStore::TryOpen(std::string& reason) {
    // NOMUTEX turns off SQLite's locking inside the connection, so two threads must not use this
    // store's connection at the same time.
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
    sqlite3_exec(_db, kWalLimits, nullptr, nullptr, nullptr);

    if (fresh && !CreateSchema(reason)) return OpenResult::Unavailable;
    if (!EnsureSums(reason)) return OpenResult::Unavailable;
    // This has to follow EnsureSums: preparing a statement that names the sums table fails while
    // the table does not exist.
    if (!PrepareStatements(reason)) return OpenResult::Unavailable;
    LoadRows();
    return OpenResult::Ok;
}

// Tells three cases apart: Damaged leads to the file being moved aside, Unavailable leaves it in
// place for a retry, and Ok means usable, with fresh set when the tables still have to be created.
// The sums table is not checked, since older files lack it.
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
        // The first row is enough: a sound file yields the single row "ok", and other text
        // describes the first problem. No row at all leaves check empty, which is treated as
        // damage.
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
    // All three must be zero. A database that has tables but no application id fails the next test
    // instead, so its tables are not mixed with this store's.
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
        reason = engine::Format("schema version %lld, expected %d", version, kSchemaVersion);
        return OpenResult::Damaged;
    }
    // The names are joined in column order and compared as one string, so an added, renamed or
    // reordered prefs column makes the file count as damaged. A missing table gives an empty
    // string.
    std::string columns;
    rc = sqlite3_prepare_v2(_db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1,
                            &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) columns += ColumnText(stmt, 0) + ",";
    }
    sqlite3_finalize(stmt);
    // The loop ends with SQLITE_DONE after the last row; another code means that reading broke off
    // and the list may be incomplete.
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
    // An error in the middle of the script can leave its transaction open; autocommit is off in
    // that case, and a later BEGIN on this connection would fail.
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SqlitePrefsStore::EnsureSums(std::string& reason) {
    if (HasSums(_db)) {
        _hasSums = true;
        return true;
    }
    int rc = sqlite3_exec(_db, kCreateSums, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reason = "cannot add the checksum table: " + Describe(_db, rc);
        return false;
    }
    _hasSums = true;
    return true;
}

// Compiles the statements that Commit reuses for each key. If one fails, those already prepared
// stay in their fields until Disconnect finalizes them.
bool SqlitePrefsStore::PrepareStatements(std::string& reason) {
    const char* upsert =
        "INSERT OR REPLACE INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, "
        "?5)";
    const char* remove = "DELETE FROM prefs WHERE key = ?1";
    // The previous value and its checksum are read before the row is replaced.
    const char* sum =
        "INSERT OR REPLACE INTO sums(key, sum, ptype, pivalue, pfvalue, psvalue, psum) VALUES(?1, "
        "?2, (SELECT type FROM prefs WHERE key = ?1), (SELECT ivalue FROM prefs WHERE key = ?1), "
        "(SELECT fvalue FROM prefs WHERE key = ?1), (SELECT svalue FROM prefs WHERE key = ?1), "
        "(SELECT sum FROM sums WHERE key = ?1))";
    // Fills in a checksum for an unchanged row. The columns for the previous value become NULL, so
    // such a row has nothing to be restored from yet.
    const char* sumOnly = "INSERT OR REPLACE INTO sums(key, sum) VALUES(?1, ?2)";
    const char* unsum = "DELETE FROM sums WHERE key = ?1";
    int rc = sqlite3_prepare_v3(_db, upsert, -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(_db, remove, -1, SQLITE_PREPARE_PERSISTENT, &_delete, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(_db, sum, -1, SQLITE_PREPARE_PERSISTENT, &_sum, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(_db, sumOnly, -1, SQLITE_PREPARE_PERSISTENT, &_sumOnly, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(_db, unsum, -1, SQLITE_PREPARE_PERSISTENT, &_unsum, nullptr);
    if (rc != SQLITE_OK) reason = Describe(_db, rc);
    return rc == SQLITE_OK;
}

namespace {

// Reads one stored value from the columns type, ivalue, fvalue, svalue starting at `col`; false
// with the reason when they hold nothing this store writes.
bool DecodeValue(sqlite3_stmt* stmt, int col, PrefEntry& entry, std::string& why) {
    // NULL reads as 0, which equals kTypeInt, so the storage class is tested as well as the
    // number.
    sqlite3_int64 type = sqlite3_column_int64(stmt, col);
    if (sqlite3_column_type(stmt, col) != SQLITE_INTEGER ||
        (type != kTypeInt && type != kTypeFloat && type != kTypeString)) {
        why = engine::Format("has unknown type '%s'", ColumnText(stmt, col).c_str());
        return false;
    }
    // The value column depends on the type. For the previous value, which starts at column 6, a
    // float is found at 6 + 2 = 8, the pfvalue column.
    const int valueCol = col + (type == kTypeInt ? 1 : type == kTypeFloat ? 2 : 3);
    if (sqlite3_column_type(stmt, valueCol) == SQLITE_NULL) {
        why = "has no value";
        return false;
    }
    if (type == kTypeInt) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, valueCol);
        // 2147483648 is rejected instead of wrapping to a negative int, and a text "12" is
        // rejected although SQLite would convert it to 12.
        if (sqlite3_column_type(stmt, valueCol) != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
            why = engine::Format("holds '%s', not a 32-bit integer",
                                 ColumnText(stmt, valueCol).c_str());
            return false;
        }
        entry.type = PrefType::Int;
        entry.i = static_cast<int>(v);
    } else if (type == kTypeFloat) {
        double v = sqlite3_column_double(stmt, valueCol);
        // Checked before the cast, since converting a finite double beyond float's range is
        // undefined. An infinity passes, because float can represent it.
        if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX)) {
            why = engine::Format("holds %g, out of float range", v);
            return false;
        }
        entry.type = PrefType::Float;
        entry.f = static_cast<float>(v);
    } else {
        entry.type = PrefType::String;
        entry.s = ColumnText(stmt, valueCol);
    }
    return true;
}

}  // namespace

// Fills the map without replacing what is there. A row is taken as it is when its checksum matches
// or it has none; otherwise its previous value is used if that one matches its own checksum, and
// failing that the stored value if it can be decoded. Runs with _hasSums already set for the open
// file.
void SqlitePrefsStore::LoadRows() {
    // Each row with its checksum and the previous value (columns 5..10) when the file has them,
    // and whether the row itself is there (column 11; 0: only its checksum row is left).
    const char* withSums =
        "SELECT p.key, p.type, p.ivalue, p.fvalue, p.svalue, s.sum, s.ptype, s.pivalue, "
        "s.pfvalue, s.psvalue, s.psum, 1 FROM prefs p LEFT JOIN sums s ON s.key = p.key "
        "UNION ALL SELECT s.key, NULL, NULL, NULL, NULL, s.sum, s.ptype, s.pivalue, s.pfvalue, "
        "s.psvalue, s.psum, 0 FROM sums s WHERE NOT EXISTS (SELECT 1 FROM prefs p WHERE p.key = "
        "s.key)";
    // Padded with NULLs to the same twelve columns, so the loop can use the same column numbers
    // for both queries.
    const char* plain =
        "SELECT key, type, ivalue, fvalue, svalue, NULL, NULL, NULL, NULL, NULL, NULL, 1 FROM "
        "prefs";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(_db, _hasSums ? withSums : plain, -1, &stmt, nullptr);
    auto skip = [&](const std::string& key, const char* why) {
        engine::Log::Warn(engine::Format(
            "save store: entry \"%s\" in %s %s; skipped (left in the file), its default is used",
            key.c_str(), _file.c_str(), why));
    };
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Reset so that the loop condition holds after a continue; rc keeps another value just
        // when stepping ends, and that is checked after the loop.
        rc = SQLITE_OK;
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
            skip("", "has no key");
            continue;
        }
        PrefEntry entry;
        entry.key = ColumnText(stmt, 0);
        // Values written before a failed reopen are newer than the file's.
        if (_clearAll || _dirty.count(entry.key) || _entries.count(entry.key)) continue;
        const bool hasRow = sqlite3_column_int(stmt, 11) == 1;
        const bool hasSum = sqlite3_column_type(stmt, 5) == SQLITE_INTEGER;
        std::string why;
        const bool decoded = hasRow && DecodeValue(stmt, 1, entry, why);
        if (!hasSum) {
            // A row saved before checksums (or a row whose key a flipped bit changed: its own
            // checksum row is then found below without a row).
            if (!decoded) {
                skip(entry.key, why.c_str());
                continue;
            }
            // The row has no checksum although the file has the table, so the next Commit adds one
            // without rewriting the row.
            if (_hasSums) _unsummed.insert(entry.key);
        } else if (!decoded || Checksum(entry) != sqlite3_column_int64(stmt, 5)) {
            PrefEntry previous;
            previous.key = entry.key;
            std::string prevWhy;
            // The previous value has to pass the same test as the current one. A key saved once
            // has NULL in column 10 and so nothing to go back to.
            const bool restorable = sqlite3_column_type(stmt, 10) == SQLITE_INTEGER &&
                                    DecodeValue(stmt, 6, previous, prevWhy) &&
                                    Checksum(previous) == sqlite3_column_int64(stmt, 10);
            const char* what = !hasRow    ? "is missing (its checksum is there)"
                               : !decoded ? "is unreadable"
                                          : "does not match its checksum";
            if (restorable) {
                engine::Log::Warn(engine::Format(
                    "save store: entry \"%s\" in %s %s (damaged on disk); its previous saved "
                    "value is restored",
                    entry.key.c_str(), _file.c_str(), what));
                entry = std::move(previous);
                _dirty.insert(entry.key);  // written back whole at the next save
            } else if (decoded) {
                engine::Log::Error(engine::Format(
                    "save store: entry \"%s\" in %s %s (damaged on disk) and has no whole "
                    "previous value; the stored value is used as it is",
                    entry.key.c_str(), _file.c_str(), what));
                // Marked so that the next save stores a checksum that fits the value in use;
                // otherwise the same mismatch would be reported at each start.
                _dirty.insert(entry.key);
            } else {
                if (hasRow)
                    skip(entry.key, (why + ", and no whole previous value").c_str());
                else
                    engine::Log::Error(engine::Format(
                        "save store: entry \"%s\" in %s is missing (damaged on disk) and has no "
                        "whole previous value; its default is used",
                        entry.key.c_str(), _file.c_str()));
                continue;
            }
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
    // rename silently replaces an existing target, so an earlier damaged copy would be lost. The
    // side files are checked too, and a second move in the same second gets "-1" at the end.
    for (int n = 1; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    // The main file goes first: if this fails, nothing has been moved and the three files still
    // belong together.
    std::filesystem::rename(_file, target, ec);
    if (ec) {
        ReportFailure(engine::Format(
            "%s is damaged (%s) and cannot be moved aside to %s (%s); it is left untouched",
            _file.c_str(), reason.c_str(), target.c_str(), ec.message().c_str()));
        return false;
    }
    bool moved = true;
    // The side files follow under the target's name, so the set can still be opened together. A
    // leftover -wal would sit beside the new prefs.db, so a failure here returns false and Connect
    // does not create a new file in this attempt.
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

// Statements are finalized first, because sqlite3_close refuses to close a connection that still
// has some. Setting the pointers to null makes a second call harmless and tells Save that it has
// to reconnect.
void SqlitePrefsStore::Disconnect() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    sqlite3_finalize(_sum);
    sqlite3_finalize(_sumOnly);
    sqlite3_finalize(_unsum);
    _upsert = _delete = _sum = _sumOnly = _unsum = nullptr;
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

// Writes the pending changes in one transaction, so either the whole set reaches the file or none
// of it. Needs an open connection with prepared statements. It leaves the pending sets alone, so
// after a failure Save can try the same changes again.
bool SqlitePrefsStore::Commit(std::string& reason) {
    if (_dirty.empty() && !_clearAll && _unsummed.empty()) return true;
    // IMMEDIATE takes the write lock at once, so a busy file is noticed before a row has been
    // changed.
    int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Clearing comes before the loops, so values set after DeleteAll are inserted into the emptied
    // tables and not wiped with the old ones.
    if (rc == SQLITE_OK && _clearAll) {
        rc = sqlite3_exec(_db,
                          _hasSums ? "DELETE FROM prefs; DELETE FROM sums" : "DELETE FROM prefs",
                          nullptr, nullptr, nullptr);
    }
    auto step = [&rc](sqlite3_stmt* stmt) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        // The reset readies the statement for the next key. Clearing the bindings drops the
        // pointers bound with SQLITE_STATIC, which SQLite does not copy and which point into
        // _dirty, _unsummed and the map.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    };
    for (auto it = _dirty.begin(); rc == SQLITE_OK && _hasSums && it != _dirty.end(); ++it) {
        // The checksum first: it keeps the row's previous value before the row changes.
        auto found = _entries.find(*it);
        // With "coins" stored as 5 and now 7, _sum keeps 5 and its old checksum as the previous
        // value beside the checksum of 7. A deleted key must lose its sums row, or LoadRows would
        // take it for a lost entry and restore it.
        sqlite3_stmt* stmt = found != _entries.end() ? _sum : _unsum;
        sqlite3_bind_text64(stmt, 1, it->data(), it->size(), SQLITE_STATIC, SQLITE_UTF8);
        if (found != _entries.end()) sqlite3_bind_int64(stmt, 2, Checksum(found->second));
        step(stmt);
    }
    for (auto it = _unsummed.begin(); rc == SQLITE_OK && it != _unsummed.end(); ++it) {
        auto found = _entries.find(*it);
        // A changed key already got its sums row above, and replacing that row here would erase
        // the previous value just kept in it.
        if (found == _entries.end() || _dirty.count(*it)) continue;
        sqlite3_bind_text64(_sumOnly, 1, it->data(), it->size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int64(_sumOnly, 2, Checksum(found->second));
        step(_sumOnly);
    }
    for (auto it = _dirty.begin(); rc == SQLITE_OK && it != _dirty.end(); ++it) {
        auto found = _entries.find(*it);
        // _dirty holds keys, not operations: whether the key is in the map now decides between
        // writing and deleting, so a key deleted and then set again is simply written.
        sqlite3_stmt* stmt = found != _entries.end() ? _upsert : _delete;
        sqlite3_bind_text64(stmt, 1, it->data(), it->size(), SQLITE_STATIC, SQLITE_UTF8);
        if (found != _entries.end()) {
            const PrefEntry& e = found->second;
            // The columns of the other types stay NULL, so a key that changes from string to int
            // leaves no old text behind.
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
                    // A float fits exactly into a double, so the value read back has the same bits
                    // and matches its checksum.
                    sqlite3_bind_double(stmt, 4, static_cast<double>(e.f));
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
    // Taken before the ROLLBACK, which would replace the connection's message.
    reason = Describe(_db, rc);
    // Some errors make SQLite roll back by itself; autocommit is then on again and a second
    // ROLLBACK would fail.
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // A connection that SQLite opened read-only stays so: reopen once the file may be writable.
    if ((rc & 0xff) == SQLITE_READONLY) Disconnect();
    return false;
}

// Returns true once the file holds the pending changes, or when there were none. On failure the
// changes stay in memory and the next call tries again.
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
    // Forgotten only after the commit has succeeded; until then these sets are the only record of
    // what the file still lacks.
    _dirty.clear();
    _unsummed.clear();
    _clearAll = false;
    return true;
}

// Logs the first failure of a row of failures: three failed saves give one error line, and the
// next good one logs that writing works again and clears the flag.
void SqlitePrefsStore::ReportFailure(const std::string& what) {
    if (_failing) return;
    _failing = true;
    engine::Log::Error("save store: " + what +
                       "; the game keeps every value in memory and retries at the next save");
}

void SqlitePrefsStore::Put(PrefEntry entry) {
    // Copied, not moved out of the entry, because Checksum hashes the entry's own key.
    std::string key = entry.key;
    // Marked without comparing values, so setting the same value again rewrites the row and makes
    // its previous value equal to the current one.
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

// A key stored with another type gives the default; nothing is converted, so a float 2.0 is not
// returned as 2.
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

// Ignores the type, so a getter for another type can still return its default when this is true.
bool SqlitePrefsStore::HasKey(const std::string& key) const {
    return _entries.count(key) != 0;
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    // Marked even when not cached: the file may hold it (a skipped row, or not loaded yet).
    _entries.erase(key);
    _dirty.insert(key);
}

// Earlier marks are dropped because clearing the tables covers them. _clearAll also makes LoadRows
// ignore the file's rows if the file is opened after this call but before the next successful
// save.
void SqlitePrefsStore::DeleteAll() {
    _entries.clear();
    _dirty.clear();
    _unsummed.clear();
    _clearAll = true;
}

// Returns copies, so the caller may change the store while going through them.
std::vector<PrefEntry> SqlitePrefsStore::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(_entries.size());
    for (const auto& [key, entry] : _entries) out.push_back(entry);
    return out;
}

}  // namespace platform
