// Save keys and typed reads, live values with their load step and broadcast order, remote
// variables over the remote configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/LiveValue.h"
#include "game/core/RemoteVariable.h"
#include "game/core/SaveManager.h"
#include "platform/MemoryPrefsStore.h"
#include "platform/RemoteConfig.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;

namespace {

// Checks saved values, live values and remote variables against storage held in memory. The
// fixture binds its own store to the static SaveManager and unbinds it before the store is
// destroyed. Its tests often write on one side, the store or the code above it, and read on the
// other, which pins both the key and the stored form. Remote variables take their values from the
// shared RemoteConfig, which their test clears at the start and the end.
struct Saves : ::testing::Test {
    platform::MemoryPrefsStore store;
    void SetUp() override { SaveManager::Bind(&store); }
    void TearDown() override { SaveManager::Bind(nullptr); }
};

// Logs its tag for each notification. With leave set it unregisters itself from inside the
// callback, so value must be set by then.
struct Display : BaseValueTextSetter<int> {
    std::string tag;
    std::vector<std::string>* log;
    BaseLiveValue<int>* value = nullptr;
    bool leave = false;
    Display(std::string t, std::vector<std::string>* l) : tag(std::move(t)), log(l) {}
    void OnValueChanged(bool) override {
        log->push_back(tag);
        if (leave) value->UnregisterListener(this);
    }
};

}  // namespace

TEST_F(Saves, IndexedKeysAndTypedEncodings) {
    EXPECT_EQ((SaveManager::is_rocket_new_ + 12).Key, "is_rocket_new_12");
    EXPECT_EQ((SaveManager::SlotLevel + 3).Key, "SlotLevel3");
    EXPECT_EQ(SaveKey::Parse(1.5f).Key, "1.5");
    EXPECT_EQ(SaveKey::Parse(0.1f).Key, "0.1");
    EXPECT_EQ(SaveKey::Parse(100.f).Key, "100");
    EXPECT_EQ(SaveKey::Parse(1.5f, ',').Key, "1,5");
    struct BoolCase {
        int stored;
        bool expected;
    } bools[] = {{7, true}, {1, true}, {0, false}, {-3, false}};
    // A bool is true for stored numbers above zero: 7 reads true, -3 false. The default passed is
    // true, so a false result must come from the stored number.
    for (auto c : bools) {
        store.SetInt("b", c.stored);
        EXPECT_EQ(SaveManager::GetBool(SaveKey("b"), true), c.expected) << c.stored;
    }
    EXPECT_TRUE(SaveManager::GetBool(SaveKey("missing"), true));
    EXPECT_EQ(SaveManager::GetLong(SaveKey("nolong"), 0), 0);
    SaveManager::SetLong(SaveKey("money"), -5);
    // Longs are kept as decimal text, which carries values like INT64_MAX that a 32-bit entry
    // could not hold.
    EXPECT_EQ(store.GetString("money", ""), "-5");
    EXPECT_EQ(SaveManager::GetLong(SaveKey("money"), 0), -5);
    SaveManager::SetLong(SaveKey("big"), INT64_MAX);
    EXPECT_EQ(SaveManager::GetLong(SaveKey("big"), 0), INT64_MAX);
    std::string s = "x";
    EXPECT_FALSE(SaveManager::TryGetString(SaveKey("nostr"), s));
    EXPECT_EQ(s, "");
    int i = 9;
    // A failed read still writes the output, here 9 becomes 0, so a caller cannot keep a default
    // in it.
    EXPECT_FALSE(SaveManager::TryGetInt(SaveKey("noint"), i));
    EXPECT_EQ(i, 0);
}

TEST_F(Saves, NonDecimalLongReadsAsDefaultAndKeepsTheEntry) {
    // The whole text must be a decimal that fits: 12abc is not cut to 12, a leading space is
    // refused, and the long run of nines exceeds the 64-bit range.
    for (const char* bad : {"12abc", "", "1.5", "99999999999999999999", " 7"}) {
        store.SetString("UserExp", bad);
        EXPECT_EQ(SaveManager::GetLong(SaveManager::UserExp, 42), 42) << bad;
        EXPECT_EQ(store.GetString("UserExp", "?"), bad);
    }
}

TEST_F(Saves, PersistedValueLoadsDefaultAndStoresItAtOnce) {
    IntValue level("LevelIndex", LiveValueType::Persistable, 1);
    level.OnEnable();
    EXPECT_EQ(level.Value(), 1);
    EXPECT_EQ(store.GetInt("LevelIndex", -1), 1);
    store.SetInt("LevelIndex", 7);
    IntValue again("LevelIndex", LiveValueType::Persistable, 1);
    again.OnEnable();
    EXPECT_EQ(again.Value(), 7);
    LongValue money("TotalCurrency", LiveValueType::Persistable, 0);
    money.OnEnable();
    money.SetValue(1'000'000'000'000LL);
    EXPECT_EQ(store.GetString("TotalCurrency", ""), "1000000000000");
}

TEST_F(Saves, RuntimeValueIgnoresTheStore) {
    store.SetInt("Score", 99);
    IntValue score("Score", LiveValueType::Runtime, 5, 3);
    score.OnEnable();
    // The 3 passed last wins over both the 5 before it and the stored 99.
    EXPECT_EQ(score.Value(), 3);
    score.SetValue(4);
    EXPECT_EQ(store.GetInt("Score", 0), 99);
}

TEST_F(Saves, BroadcastGoesLastRegisteredFirstAndRepeatsForTheSameValue) {
    std::vector<std::string> log;
    IntValue v("V", LiveValueType::Persistable, 0);
    Display a("A", &log), b("B", &log), c("C", &log);
    b.value = &v;
    b.leave = true;  // leaves during the broadcast without disturbing it
    v.RegisterListener(&a);
    v.RegisterListener(&b);
    v.RegisterListener(&c);
    v.SetValue(2);
    // Going from the last registered to the first, B can leave at its turn and A is still reached.
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
    log.clear();
    v.SetValue(2);
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A"}));
    v.UnregisterListener(&b);  // absent: nothing happens
    EXPECT_EQ(v.ListenerCount(), 2u);
}

TEST(RemoteVariables, DefaultUntilTheConfigurationHasTheKeyOfTheRightType) {
    auto& config = platform::RemoteConfig::Instance();
    config.Clear();
    RemoteFloatSO timer;
    timer.remoteKey = "inter_timer";
    timer._defaultValue = 30;
    RemoteBoolSO flag;
    flag.remoteKey = "banner";
    flag._defaultValue = true;
    EXPECT_FLOAT_EQ(timer.value(), 30);
    config.Set("inter_timer", 45.5);
    EXPECT_FLOAT_EQ(timer.value(), 45.5f);
    config.Set("inter_timer", "soon");
    // A value of the wrong type gives the default 30, not the last good 45.5.
    EXPECT_FLOAT_EQ(timer.value(), 30);
    config.Set("banner", 3);
    EXPECT_TRUE(flag.value());
    config.Set("banner", false);
    EXPECT_FALSE(flag.value());
    config.Clear();
}
