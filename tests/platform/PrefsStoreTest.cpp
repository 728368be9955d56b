// Behaviour every save store shares, run against the in-memory and the SQLite store.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <memory>

#include "TempDir.h"
#include "platform/MemoryPrefsStore.h"
#include "platform/SqlitePrefsStore.h"

namespace platform {
namespace {

// Runs one set of expectations against two implementations of PrefsStore. A StoreKind pairs the
// name shown in the test output with a factory; the fixture calls that factory on a fresh
// directory for each test, and the test bodies then use nothing but the PrefsStore interface. A
// rule added here therefore has to hold for both stores.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PrefsStore>(const std::filesystem::path&)> make;
};

class PrefsStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    // Must stay declared before store: members are built in order, so the path exists when the
    // factory runs, and destroyed in reverse, so the store closes before its directory goes.
    test::TempDir dir;
    std::unique_ptr<PrefsStore> store = GetParam().make(dir.Path());
};

TEST_P(PrefsStoreContract, TypedValuesRoundTripAndOtherTypesReadAsDefault) {
    // Keys that look like SQL must be plain text to the store.
    const std::string sqlKey = "x'); DROP TABLE prefs; --";
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetFloat("tiny", FLT_MIN);
    store->SetFloat("big", -FLT_MAX);
    // The explicit length 20 carries the text past its embedded NUL; without it the string would
    // end after 14 characters and the test would miss a store that cuts at NUL.
    store->SetString("text", std::string("quote ' \" and \0 zero", 20));
    store->SetString(sqlKey, "\xe6\x98\x9f");  // a CJK character
    store->SetString("empty", "");

    EXPECT_EQ(store->GetInt("min", 7), INT_MIN);
    EXPECT_EQ(store->GetInt("max", 7), INT_MAX);
    EXPECT_EQ(store->GetFloat("tiny", 7), FLT_MIN);
    EXPECT_EQ(store->GetFloat("big", 7), -FLT_MAX);
    EXPECT_EQ(store->GetString("text", "d"), std::string("quote ' \" and \0 zero", 20));
    EXPECT_EQ(store->GetString(sqlKey, "d"), "\xe6\x98\x9f");
    EXPECT_EQ(store->GetString("empty", "d"), "");
    EXPECT_TRUE(store->HasKey("empty"));

    // Wrong type or missing key: the caller's default.
    EXPECT_EQ(store->GetFloat("max", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("max", "d"), "d");
    EXPECT_EQ(store->GetInt("tiny", 3), 3);
    EXPECT_EQ(store->GetInt("text", 3), 3);
    EXPECT_EQ(store->GetInt("missing", 3), 3);
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_FALSE(store->HasKey("Max"));  // keys are case-sensitive
}

TEST_P(PrefsStoreContract, WritingAnotherTypeReplacesTheEntry) {
    store->SetInt("k", 5);
    store->SetString("k", "five");
    // The default comes back because the int 5 is gone, not merely hidden behind the newer string.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k", ""), "five");
    store->SetFloat("k", 5.5f);
    EXPECT_EQ(store->GetString("k", "none"), "none");
    EXPECT_EQ(store->GetFloat("k", 0), 5.5f);

    auto entries = store->Entries();
    // One entry after three writes: the key alone identifies an entry, not the key together with
    // its type.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "k");
    EXPECT_EQ(entries[0].type, PrefType::Float);
    EXPECT_EQ(entries[0].f, 5.5f);
}

TEST_P(PrefsStoreContract, EntriesSortedAndDeletesRemove) {
    store->SetInt("b", 2);
    store->SetString("c", "3");
    store->SetFloat("a", 1);
    // Written as b, c, a, so neither insertion order nor grouping by type would pass the checks
    // below.
    auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[2].key, "c");

    store->DeleteKey("b");
    // Deleting a key that does not exist is allowed and leaves the other two entries alone.
    store->DeleteKey("never-written");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("b", 9), 9);
    EXPECT_EQ(store->Entries().size(), 2u);
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->Save());
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsStoreContract,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::filesystem::path&) -> std::unique_ptr<PrefsStore> {
                                    // The directory is ignored here, since this store has no file.
                                    return std::make_unique<MemoryPrefsStore>();
                                }},
                      StoreKind{"Sqlite",
                                [](const std::filesystem::path& d) {
                                    return SqlitePrefsStore::Open(d);
                                }}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace platform
