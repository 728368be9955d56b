// The desktop save store: durability, damaged files and failing disks.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "TempDir.h"
#include "platform/SqlitePrefsStore.h"

namespace platform {
namespace {

using engine::LogLevel;

// A second connection to the file, as another process would hold it.
class RawDb {
public:
    // SQLite creates the file when it is missing, which the damage cases below use to build
    // foreign databases. The check is an EXPECT because the fatal ASSERT macros cannot be used in
    // a constructor.
    explicit RawDb(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK);
    }
    // Closing rolls back an open transaction and drops its locks; the locked-file test relies on
    // this to free the file.
    ~RawDb() { sqlite3_close(_db); }
    int Exec(const std::string& sql) {
        return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out = "<none>";
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            out = t ? reinterpret_cast<const char*>(t) : "NULL";
        }
        // Has to come after the text is copied into out, because finalizing frees the column's
        // memory. On a statement that never prepared it does nothing.
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* _db = nullptr;
};

// Lists the databases moved aside, one path per database: their -wal and -shm companions are left
// out so that the count equals the number of damaged stores. Sorted because directory iteration
// has no fixed order.
std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("prefs.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            out.push_back(e.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class Prefs : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir.Path() / "prefs.db"; }
    test::TempDir dir;
};

TEST_F(Prefs, SavedValuesSurviveReopen) {
    {
        auto store = SqlitePrefsStore::Open(dir.Path());
        store->SetInt("gone", 1);
        store->SetInt("coins", 1234);
        EXPECT_TRUE(store->Save());
        store->DeleteKey("gone");
        store->SetFloat("volume", 0.25f);
        store->SetString("Date", "01/02/2024 3:04 PM");
        // Changes the type of an entry that is already in the file, so the reopened store must
        // find text under this key and no int.
        store->SetString("coins", "replaced by text");
        EXPECT_TRUE(store->Save());
        EXPECT_TRUE(store->Save());  // nothing pending: still true
    }
    {
        auto store = SqlitePrefsStore::Open(dir.Path());
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(store->GetString("coins", ""), "replaced by text");
        EXPECT_EQ(store->GetInt("coins", -1), -1);
        EXPECT_EQ(store->GetFloat("volume", 0), 0.25f);
        EXPECT_EQ(store->GetString("Date", ""), "01/02/2024 3:04 PM");
        // coins, volume and Date; the deleted key left no row behind.
        EXPECT_EQ(store->Entries().size(), 3u);
        // The wipe and the write after it go out in one Save, and their order matters: a wipe
        // applied last would take after-wipe with it.
        store->DeleteAll();
        store->SetInt("after-wipe", 1);
        EXPECT_TRUE(store->Save());
    }
    {
        auto store = SqlitePrefsStore::Open(dir.Path());
        ASSERT_EQ(store->Entries().size(), 1u);
        EXPECT_EQ(store->GetInt("after-wipe", 0), 1);
    }
    RawDb raw(File());
    // WAL mode is recorded in the database file itself, so a separate connection sees it after the
    // store has closed.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Text("PRAGMA user_version"), "1");
    EXPECT_NE(raw.Text("PRAGMA application_id"), "0");
}

// Writes reach the file only at Save(); the game calls it after every persisted write.
TEST_F(Prefs, UnsavedWritesAreNotOnDiskAfterReopen) {
    {
        auto store = SqlitePrefsStore::Open(dir.Path());
        store->SetInt("saved", 1);
        ASSERT_TRUE(store->Save());
        // The store is destroyed with this write and the next still pending. Closing must not
        // flush them, so the reopened store reads 1 and not 2.
        store->SetInt("saved", 2);
        store->SetInt("unsaved", 3);
    }
    auto store = SqlitePrefsStore::Open(dir.Path());
    EXPECT_EQ(store->GetInt("saved", 0), 1);
    EXPECT_FALSE(store->HasKey("unsaved"));
}

// A way to spoil a store: make receives the path of the database file and leaves the damaged
// content there.
struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// Prefs already derives from ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PrefsDamaged : public Prefs, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamaged, DamagedFileMovedAside) {
    for (int round = 0; round < 2; ++round) {  // the second must not overwrite the first
        GetParam().make(File());
        // Read before Open, which moves the file away. An empty file must not slip through here,
        // as SQLite takes a file of zero bytes for a new database.
        std::string original = test::ReadFile(File());
        ASSERT_FALSE(original.empty());
        test::LogCapture log;
        {
            auto store = SqlitePrefsStore::Open(dir.Path());
            EXPECT_TRUE(store->Entries().empty());
            store->SetInt("fresh", round);
            EXPECT_TRUE(store->Save());
        }
        auto damaged = DamagedFiles(dir.Path());
        ASSERT_EQ(damaged.size(), static_cast<size_t>(round + 1));
        int warned = 0;
        // Both names must stand in the same warning, so the log tells where the save was and where
        // it went. Each match adds 1.
        for (const auto& l : log.lines) {
            warned += l.level == LogLevel::Warn &&
                      l.text.find(File().string()) != std::string::npos &&
                      l.text.find("prefs.db.damaged-") != std::string::npos;
        }
        EXPECT_EQ(warned, 1);
        bool kept = false;
        // Any of the moved files may match, since their order need not follow the rounds.
        // RandomBytes writes the same content in both rounds, so there it is the file count above
        // that shows the second copy got a name of its own.
        for (const auto& d : damaged) kept = kept || test::ReadFile(d) == original;
        EXPECT_TRUE(kept) << "the damaged file must be kept with its content";

        test::LogCapture quiet;
        auto store = SqlitePrefsStore::Open(dir.Path());
        EXPECT_EQ(store->GetInt("fresh", -1), round);
        EXPECT_EQ(DamagedFiles(dir.Path()).size(), static_cast<size_t>(round + 1));
        EXPECT_EQ(quiet.Count(LogLevel::Warn, ""), 0);
        // The store must be closed before its files are removed. The -wal and -shm go too, so the
        // next round's database does not start beside leftovers of this one; removing a file that
        // is not there is no error.
        store.reset();
        std::filesystem::remove(File());
        std::filesystem::remove(File().string() + "-wal");
        std::filesystem::remove(File().string() + "-shm");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsDamaged,
    ::testing::Values(DamageCase{"RandomBytes",
                                 [](const std::filesystem::path& f) {
                                     std::mt19937 rng(42);
                                     std::string bytes(8192, '\0');
                                     for (auto& c : bytes) c = static_cast<char>(rng());
                                     test::WriteFile(f, bytes);
                                 }},
                      DamageCase{"OtherApplicationsDatabase",
                                 [](const std::filesystem::path& f) {
                                     // A well-formed SQLite database without this game's
                                     // application id or tables, so a check of the file format
                                     // alone would accept it.
                                     RawDb raw(f);
                                     raw.Exec(
                                         "CREATE TABLE scores(name TEXT, points INTEGER);"
                                         "INSERT INTO scores VALUES('someone', 99);");
                                 }},
                      DamageCase{
                          "OurIdButWrongTables",
                          [](const std::filesystem::path& f) {
                              // The id and version match here, but prefs has two columns instead
                              // of the five a save row needs, so the store has to look at the
                              // table layout as well.
                              RawDb raw(f);
                              raw.Exec(
                                  "PRAGMA application_id = 1330069842; PRAGMA user_version = 1;"
                                  "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
                                  "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);");
                          }},
                      DamageCase{"TruncatedStore",
                                 [](const std::filesystem::path& f) {
                                     {
                                         auto store = SqlitePrefsStore::Open(f.parent_path());
                                         // Enough rows to spread the table over many pages, so
                                         // that cutting the file in half loses part of it.
                                         for (int i = 0; i < 2000; ++i)
                                             store->SetInt("k" + std::to_string(i), i);
                                         store->Save();
                                     }
                                     // The store above is closed by now, which merges its WAL into
                                     // the main file; the half taken here is half of the complete
                                     // save.
                                     std::string bytes = test::ReadFile(f);
                                     test::WriteFile(f, bytes.substr(0, bytes.size() / 2));
                                 }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Prefs, BadRowsSkippedAndKeptInFile) {
    {
        auto store = SqlitePrefsStore::Open(dir.Path());
        store->SetInt("good", 7);
        ASSERT_TRUE(store->Save());
    }
    {
        RawDb raw(File());
        // Columns are key, type, ivalue, fvalue, svalue. Type 9 is none of the known 0, 1 and 2;
        // 1099511627776 is 2 to the power 40, beyond a 32-bit int; 1e300 is beyond a float; the
        // last row claims an int but holds NULL.
        ASSERT_EQ(raw.Exec("INSERT INTO prefs VALUES('badtype', 9, 1, NULL, NULL);"
                           "INSERT INTO prefs VALUES('huge', 0, 1099511627776, NULL, NULL);"
                           "INSERT INTO prefs VALUES('hugefloat', 1, NULL, 1e300, NULL);"
                           "INSERT INTO prefs VALUES('novalue', 0, NULL, NULL, NULL);"),
                  SQLITE_OK);
    }
    test::LogCapture log;
    {
        auto store = SqlitePrefsStore::Open(dir.Path());
        EXPECT_EQ(store->GetInt("good", 0), 7);
        for (const char* key : {"badtype", "huge", "hugefloat", "novalue"}) {
            EXPECT_FALSE(store->HasKey(key)) << key;
            // The quotes around the key matter: a bare huge would also match the line about
            // hugefloat.
            EXPECT_EQ(log.Count(LogLevel::Warn, std::string("\"") + key + "\""), 1) << key;
        }
        EXPECT_EQ(store->GetInt("huge", 5), 5);
        // Forces a real write, to show that saving does not drop the rows the store could not
        // read.
        store->SetInt("later", 1);
        EXPECT_TRUE(store->Save());
    }
    RawDb raw(File());
    // good, later and the four rejected rows.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "6");
    EXPECT_TRUE(DamagedFiles(dir.Path()).empty());
}

TEST_F(Prefs, BusyFileSaveFailsKeepsDataAndRetries) {
    auto store = SqlitePrefsStore::Open(dir.Path());
    RawDb other(File());
    // Takes the write lock and holds it, so the store can still read the file but its Save cannot
    // begin writing.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    test::LogCapture log;
    store->SetInt("coins", 10);
    EXPECT_FALSE(store->Save());
    // Changed again between two failed saves: the retry must write 11, the newest value, and not
    // the 10 that failed first.
    store->SetInt("coins", 11);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->GetInt("coins", 0), 11);
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs.db"), 1) << "one line per failure streak";

    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(log.Count(LogLevel::Info, "prefs.db"), 1);
    // Released before reopening, because a second store on a directory still in use can read but
    // not save.
    store.reset();
    EXPECT_EQ(SqlitePrefsStore::Open(dir.Path())->GetInt("coins", 0), 11);
}

// The file is locked when the game starts, so its entries cannot be read: the game runs from
// memory on a fresh start and none of those fresh values may ever land over the player's file,
// not even once the lock is gone; the next start reads the save whole.
TEST_F(Prefs, LockedAtStartNeverWritesAFreshGameOverTheFile) {
    {
        auto store = SqlitePrefsStore::Open(dir.Path());
        store->SetInt("kept", 1);
        store->SetInt("overwritten", 1);
        store->SetInt("deleted", 1);
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(store->Notice(), "");
    }
    auto other = std::make_unique<RawDb>(File());
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking mode shuts
    // out readers too, which is what makes the entries unreadable at start.
    ASSERT_EQ(other->Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"), SQLITE_OK);
    test::LogCapture log;
    auto store = SqlitePrefsStore::Open(dir.Path());
    EXPECT_FALSE(store->HasKey("kept"));  // not readable
    EXPECT_NE(store->Notice(), "") << "the player is told that this run is not saved";
    store->SetInt("overwritten", 2);
    store->DeleteKey("deleted");
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->GetInt("overwritten", 0), 2) << "play goes on in memory";
    EXPECT_TRUE(DamagedFiles(dir.Path()).empty()) << "a locked file is not a damaged one";

    // The file is writable from here on, yet Save must keep failing: this store never read the
    // entries, so its 2 and its delete rest on a fresh start and not on the player's save.
    other.reset();
    EXPECT_FALSE(store->Save()) << "a fresh game's values would replace the player's";
    EXPECT_GE(log.Count(LogLevel::Error, "prefs.db"), 1);
    store.reset();
    auto reopened = SqlitePrefsStore::Open(dir.Path());
    EXPECT_EQ(reopened->GetInt("kept", 0), 1);
    EXPECT_EQ(reopened->GetInt("overwritten", 0), 1);
    EXPECT_EQ(reopened->GetInt("deleted", 0), 1);
    EXPECT_EQ(reopened->Notice(), "");
}

// A data directory that cannot be created (a file is in the way) works even for root.
TEST_F(Prefs, UncreatableDirFallsBackToMemoryAndRetries) {
    std::filesystem::path blocker = dir.Path() / "blocker";
    test::WriteFile(blocker, "not a directory");
    // The path runs through a regular file, so creating the directory fails whatever the user's
    // rights.
    std::filesystem::path data = blocker / "orbit-garage";
    test::LogCapture log;
    auto store = SqlitePrefsStore::Open(data);
    store->SetInt("coins", 5);
    EXPECT_EQ(store->GetInt("coins", 0), 5);
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(log.Count(LogLevel::Error, "orbit-garage"), 1);

    // Unlike the locked file above, there was no save here to lose, so the next Save may create
    // the directory and write what was kept in memory.
    std::filesystem::remove(blocker);
    EXPECT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(SqlitePrefsStore::Open(data)->GetInt("coins", 0), 5);
}

TEST_F(Prefs, ReadOnlyDirSaveFailsKeepsDataAndRetries) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    // 0555 keeps read and search rights but takes away write, so SQLite cannot create the database
    // in this directory.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    auto store = SqlitePrefsStore::Open(dir.Path());
    store->SetString("name", "pilot");
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->GetString("name", ""), "pilot");
    // Write permission has to return before the retry; the same store then saves the name it held
    // in memory, without being reopened.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    EXPECT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(SqlitePrefsStore::Open(dir.Path())->GetString("name", ""), "pilot");
}

}  // namespace
}  // namespace platform
