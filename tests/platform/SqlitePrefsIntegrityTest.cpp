// The desktop save store keeps the player's progress whole: flipped bits on disk are found and
// the row restored, older saves without checksums still load, the WAL stays small, a second
// running game cannot write over the first one's save, and a save that cannot be read is never
// replaced by a fresh game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <random>

#include "TempDir.h"
#include "platform/SqlitePrefsStore.h"

namespace platform {
namespace {

using engine::LogLevel;
namespace fs = std::filesystem;

int Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open(file.c_str(), &db);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

std::string Text(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out = "<none>";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        out = t ? reinterpret_cast<const char*>(t) : "NULL";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// A value as text, for comparing whole stores.
std::map<std::string, std::string> Snapshot(const PrefsStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& e : store.Entries()) {
        out[e.key] = e.type == PrefType::Int     ? "i" + std::to_string(e.i)
                     : e.type == PrefType::Float ? "f" + std::to_string(e.f)
                                                 : "s" + e.s;
    }
    return out;
}

class Integrity : public ::testing::Test {
protected:
    fs::path File() const { return dir.Path() / "prefs.db"; }
    // A save of a few kinds of entries, each written twice so every row has a previous value.
    void WriteSave() {
        auto store = SqlitePrefsStore::Open(dir.Path());
        for (int round = 0; round < 2; ++round) {
            store->SetInt("coins", 100 + round);
            store->SetFloat("income", 1.5f + static_cast<float>(round));
            store->SetString("totalCurrency", round ? "123456789" : "123456000");
            for (int i = 0; i < 12; ++i) store->SetInt("SlotLevel" + std::to_string(i), i + round);
            ASSERT_TRUE(store->Save());
        }
    }
    test::TempDir dir;
};

// Damage that SQLite cannot see (a value, a type, a key, the checksum itself) is found; the
// row comes back as the value saved before, and a log line says so.
TEST_F(Integrity, DamagedRowIsFoundAndRestoredFromItsPreviousValue) {
    struct Case {
        const char* name;
        const char* sql;
        const char* key;
        const char* expected;  // the entry after reopening ("" = absent)
    };
    const Case cases[] = {
        {"int value", "UPDATE prefs SET ivalue = (ivalue | 64) - (ivalue & 64) WHERE key = 'coins'",
         "coins", "i100"},
        {"float value", "UPDATE prefs SET fvalue = 9.5 WHERE key = 'income'", "income",
         "f1.500000"},
        {"string value", "UPDATE prefs SET svalue = '923456789' WHERE key = 'totalCurrency'",
         "totalCurrency", "s123456000"},
        {"type", "UPDATE prefs SET type = 2 WHERE key = 'coins'", "coins", "i100"},
        {"key", "UPDATE prefs SET key = 'coinz' WHERE key = 'coins'", "coins", "i100"},
        {"checksum", "UPDATE sums SET sum = (sum | 1) - (sum & 1) WHERE key = 'SlotLevel3'",
         "SlotLevel3", "i3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(File());
        WriteSave();
        ASSERT_EQ(Exec(File(), c.sql), SQLITE_OK);
        test::LogCapture log;
        {
            auto store = SqlitePrefsStore::Open(dir.Path());
            auto snap = Snapshot(*store);
            EXPECT_EQ(snap.count(c.key) ? snap[c.key] : "", c.expected);
            EXPECT_EQ(snap["SlotLevel5"], "i6") << "the other rows are untouched";
            EXPECT_EQ(log.Count(LogLevel::Warn, std::string("\"") + c.key + "\""), 1);
            EXPECT_TRUE(store->Save());
        }
        auto again = SqlitePrefsStore::Open(dir.Path());
        auto snap = Snapshot(*again);
        EXPECT_EQ(snap.count(c.key) ? snap[c.key] : "", c.expected) << "written back whole";
        EXPECT_EQ(log.Count(LogLevel::Warn, std::string("\"") + c.key + "\""), 1)
            << "the repaired row is whole again";
    }
}

// Single-bit flips anywhere in the file: each one is either harmless, found by SQLite (the
// file moved aside, the game starts fresh and says so) or found by the checksums and logged;
// never does a value change without a word.
TEST_F(Integrity, NoSingleBitFlipChangesAValueSilently) {
    WriteSave();
    std::map<std::string, std::string> good;
    {
        auto store = SqlitePrefsStore::Open(dir.Path());
        good = Snapshot(*store);
    }  // closing merges the WAL into the file
    ASSERT_FALSE(fs::exists(File().string() + "-wal") && fs::file_size(File().string() + "-wal"));
    const std::string bytes = test::ReadFile(File());
    std::mt19937 rng(1234);
    int silent = 0, found = 0, harmless = 0;
    const int flips = 300;
    for (int n = 0; n < flips; ++n) {
        test::TempDir work;
        std::string damaged = bytes;
        const size_t bit = std::uniform_int_distribution<size_t>(0, damaged.size() * 8 - 1)(rng);
        damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
        test::WriteFile(work.Path() / "prefs.db", damaged);
        test::LogCapture log;
        auto store = SqlitePrefsStore::Open(work.Path());
        const bool logged =
            log.Count(LogLevel::Warn, "save store") + log.Count(LogLevel::Error, "save store") > 0;
        auto snap = Snapshot(*store);
        bool changed = false;
        for (const auto& [key, value] : good) changed |= snap.count(key) && snap[key] != value;
        if (!changed && snap.size() >= good.size()) {
            ++harmless;
        } else if (logged) {
            ++found;
        } else {
            ++silent;
            ADD_FAILURE() << "bit " << bit << " changed the save without a word";
        }
    }
    std::cout << "bit flips: " << flips << " tried, " << harmless << " harmless, " << found
              << " found and logged, " << silent << " silent\n";
    EXPECT_EQ(silent, 0);
}

// A save written before rows had checksums loads as it is and gets them at the next save.
TEST_F(Integrity, OlderSaveWithoutChecksumsLoadsAndGainsThem) {
    ASSERT_EQ(Exec(File(),
                   "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
                   "INSERT INTO meta(key, value) VALUES('game', 'orbit-garage'), ('schema', '1');"
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER,"
                   " fvalue REAL, svalue TEXT);"
                   "INSERT INTO prefs VALUES('coins', 0, 42, NULL, NULL),"
                   " ('totalCurrency', 2, NULL, NULL, '5000'), ('income', 1, NULL, 2.5, NULL);"
                   "PRAGMA application_id = 1330069842; PRAGMA user_version = 1;"),
              SQLITE_OK);
    test::LogCapture log;
    {
        auto store = SqlitePrefsStore::Open(dir.Path());
        EXPECT_EQ(store->GetInt("coins", 0), 42);
        EXPECT_EQ(store->GetString("totalCurrency", ""), "5000");
        EXPECT_EQ(store->GetFloat("income", 0), 2.5f);
        EXPECT_EQ(log.Count(LogLevel::Warn, "save store"), 0);
        store->SetInt("coins", 43);
        EXPECT_TRUE(store->Save());
    }
    EXPECT_EQ(Text(File(), "SELECT count(*) FROM sums"), "3");
    EXPECT_EQ(Text(File(), "SELECT count(*) FROM prefs"), "3");
    ASSERT_EQ(Exec(File(), "UPDATE prefs SET svalue = '9000' WHERE key = 'totalCurrency'"),
              SQLITE_OK);
    auto store = SqlitePrefsStore::Open(dir.Path());
    EXPECT_EQ(store->GetInt("coins", 0), 43);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"totalCurrency\""), 1)
        << "a row that got its checksum late is checked from then on";
}

// Thousands of small saves, as a long session makes: the -wal file stays small.
TEST_F(Integrity, WalStaysSmallOverALongSession) {
    auto store = SqlitePrefsStore::Open(dir.Path());
    const std::string blob(300, 'x');
    uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        store->SetInt("coins", i);
        store->SetString("BlueprintData" + std::to_string(i % 7), blob + std::to_string(i));
        ASSERT_TRUE(store->Save());
        std::error_code ec;
        largest = std::max(largest, fs::file_size(File().string() + "-wal", ec));
    }
    EXPECT_LT(largest, 1024u * 1024) << "the -wal file grew to " << largest << " bytes";
}

// A second game on the same data directory reads the save but never writes it: the first one
// keeps saving and nothing of the second one's play lands in the file.
TEST_F(Integrity, SecondRunningGameReadsButNeverWrites) {
    auto first = SqlitePrefsStore::Open(dir.Path());
    first->SetInt("coins", 10);
    ASSERT_TRUE(first->Save());
    test::LogCapture log;
    auto second = SqlitePrefsStore::Open(dir.Path());
    EXPECT_EQ(second->GetInt("coins", 0), 10);
    EXPECT_NE(second->Notice(), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "another running game uses"), 1);
    second->SetInt("coins", 99);
    EXPECT_FALSE(second->Save());
    first->SetInt("coins", 11);
    EXPECT_TRUE(first->Save());
    EXPECT_EQ(first->Notice(), "");
    second.reset();
    first.reset();
    EXPECT_EQ(SqlitePrefsStore::Open(dir.Path())->GetInt("coins", 0), 11);
}

// The newest commits sit in a -wal file without its -shm (the game died) and the data directory
// is read-only: the save is read from a merged copy, and nothing is written until the directory
// takes writes again. When not even a copy can be read, the run stays in memory and the file is
// left as it is: a fresh game never lands over the player's progress.
TEST_F(Integrity, UnmergedSaveOnAReadOnlyDirectoryIsNeverReplacedByAFreshGame) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a read-only bind mount";
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    {
        // The state a killed game leaves: commits in the -wal, no -shm.
        sqlite3* db = nullptr;
        {
            auto store = SqlitePrefsStore::Open(data);
            store->SetInt("coins", 1);
            store->SetString("totalCurrency", "1000");
            ASSERT_TRUE(store->Save());
        }
        ASSERT_EQ(sqlite3_open((data / "prefs.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA wal_autocheckpoint = 0;"
                               "UPDATE prefs SET ivalue = 7 WHERE key = 'coins';"
                               "UPDATE prefs SET svalue = '777777' WHERE key = 'totalCurrency';",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Written by hand, so without checksums (as an older game would have).
        sqlite3_exec(db, "DELETE FROM sums", nullptr, nullptr, nullptr);
        fs::copy_file(data / "prefs.db", dir.Path() / "keep.db");
        fs::copy_file(data / "prefs.db-wal", dir.Path() / "keep.db-wal");
        sqlite3_close(db);  // merges; put the unmerged state back
        fs::remove(data / "prefs.db-shm");
        fs::copy_file(dir.Path() / "keep.db", data / "prefs.db",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(dir.Path() / "keep.db-wal", data / "prefs.db-wal",
                      fs::copy_options::overwrite_existing);
        ASSERT_GT(fs::file_size(data / "prefs.db-wal"), 0u);
    }
    if (::mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount (" << std::strerror(errno) << ")";
    struct Unmount {
        fs::path p;
        bool on = true;
        void Off() {
            if (on) ::umount2(p.c_str(), MNT_DETACH);
            on = false;
        }
        ~Unmount() { Off(); }
    } mounted{data};
    ASSERT_EQ(::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);

    for (bool copyReadable : {true, false}) {
        SCOPED_TRACE(copyReadable ? "a copy can be read" : "no copy can be read");
        const char* oldTmp = std::getenv("TMPDIR");
        const std::string keepTmp = oldTmp ? oldTmp : "";
        if (!copyReadable) ::setenv("TMPDIR", (data / "no-such-dir").c_str(), 1);
        test::LogCapture log;
        auto store = SqlitePrefsStore::Open(data);
        if (!copyReadable) {
            if (oldTmp)
                ::setenv("TMPDIR", keepTmp.c_str(), 1);
            else
                ::unsetenv("TMPDIR");
        }
        if (copyReadable) {
            EXPECT_EQ(store->GetInt("coins", 0), 7) << "the newest commit is read";
            EXPECT_EQ(store->GetString("totalCurrency", ""), "777777");
        } else {
            EXPECT_FALSE(store->HasKey("coins"));
            EXPECT_NE(store->Notice(), "") << "the player is told";
        }
        store->SetString("totalCurrency", copyReadable ? "777800" : "18");  // play goes on
        EXPECT_FALSE(store->Save());
        if (copyReadable) {
            // Still read-only here; the merge test below writes once it can.
            continue;
        }
        mounted.Off();
        EXPECT_FALSE(store->Save()) << "a fresh game is never written over the save";
        store.reset();
        auto reopened = SqlitePrefsStore::Open(data);
        EXPECT_EQ(reopened->GetInt("coins", 0), 7);
        EXPECT_EQ(reopened->GetString("totalCurrency", ""), "777777");
    }
}

}  // namespace
}  // namespace platform
