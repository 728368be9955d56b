// Balances loaded from a save that holds numbers near the 64-bit limits (an edited or damaged
// save; found by fuzz/desk_fuzz): earning and spending on top of them stops at the limit
// instead of overflowing into a negative purse.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/core/TutorialStates.h"
#include "game/economy/CurrencyManager.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/ModuleDataSO.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

namespace {

// Boots the real level scene on a purse written into the prefs store, then pushes CurrencyManager
// past both ends of int64_t. Load has to write the two balances before it boots the game, since
// the tests expect the manager to come up holding them. From there each test changes the purse
// through the manager and reads the clamped result back.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

struct SavedBalances : ::testing::Test {
    platform::MemoryPrefsStore store;
    LevelHarness game{store};

    void SetUp() override {
        store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
    }
    // The balances go into the store as decimal text, so the values next to the 64-bit limits
    // reach the game digit for digit.
    CurrencyManager& Load(int64_t money, int64_t diamonds) {
        store.SetString("totalCurrency", std::to_string(money));
        store.SetString("totalDiamond", std::to_string(diamonds));
        game.Boot({.scene = 1, .frames = 3});
        return *CurrencyManager::Instance;
    }
};

}  // namespace

TEST_F(SavedBalances, EarningOnANearlyFullPurseStopsAtTheLimit) {
    // Only 5 and 1 are left below the limit, so adding 1000 and 10 would overflow without the
    // clamp.
    CurrencyManager& cm = Load(kMax - 5, kMax - 1);
    cm.IncreaseCurrency(1000, false);
    cm.IncreaseDiamond(10);
    EXPECT_EQ(cm.Money(), kMax);
    EXPECT_EQ(cm.Diamonds(), kMax);
    // The stored text is clamped too, not just the balance in memory.
    EXPECT_EQ(store.GetString("totalCurrency", ""), std::to_string(kMax));
    cm.DecreaseCurrency(kMax);
    EXPECT_EQ(cm.Money(), 0);
}

TEST_F(SavedBalances, SpendingFromADeeplyNegativePurseStopsAtTheLimit) {
    CurrencyManager& cm = Load(kMin + 5, kMin + 1);
    cm.DecreaseCurrency(1000);
    cm.DecreaseDiamond(10);
    EXPECT_EQ(cm.Money(), kMin);
    EXPECT_EQ(cm.Diamonds(), kMin);
    cm.IncreaseCurrency(kMax, false);
    // kMin + kMax is exactly -1, so a purse stopped at the limit still adds up normally
    // afterwards.
    EXPECT_EQ(cm.Money(), -1);
}
