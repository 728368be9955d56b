// A player action is saved as one commit: the saves its values ask for wait for the end of the
// action's scope, so no commit ever holds half of it (the coins of a part without the part).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/core/LiveValue.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "platform/MemoryPrefsStore.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;

namespace {

// Records what every commit made durable.
struct Commits : ::testing::Test {
    platform::MemoryPrefsStore store;
    std::vector<std::map<std::string, std::string>> durable;
    void SetUp() override {
        SaveManager::Bind(&store);
        SaveManager::SetSaveHooks({}, [this](bool) {
            std::map<std::string, std::string> snap;
            for (const auto& e : store.Entries())
                snap[e.key] = e.type == platform::PrefType::Int ? std::to_string(e.i) : e.s;
            durable.push_back(std::move(snap));
        });
    }
    void TearDown() override {
        SaveManager::SetSaveHooks({}, {});
        SaveManager::Bind(nullptr);
    }
};

// A purchase as the cockpit makes it: the balance (a live value, which saves at once), then the
// new part on the desk and the bought-parts counter, which do not save themselves.
void Buy(LongValue& money, int slot) {
    money.SetValue(money.Value() - 18);
    SaveManager::SetInt(SaveKey("SlotLevel" + std::to_string(slot)), 1);
    SaveManager::SetInt(SaveManager::add_part_index,
                        SaveManager::GetInt(SaveManager::add_part_index, 1) + 1);
}

}  // namespace

TEST_F(Commits, ActionInAScopeIsOneCommitHoldingAllOfItsValues) {
    LongValue money("totalCurrency", LiveValueType::Persistable, 0, 100);
    money.UpdateSetAction();
    {
        SaveTransaction tx;
        Buy(money, 0);
        EXPECT_TRUE(SaveManager::Save()) << "a save inside the action is accepted";
        EXPECT_TRUE(durable.empty()) << "nothing is committed before the action ends";
        EXPECT_TRUE(SaveTransaction::Active());
    }
    EXPECT_FALSE(SaveTransaction::Active());
    ASSERT_EQ(durable.size(), 1u);
    EXPECT_EQ(durable[0]["totalCurrency"], "82");
    EXPECT_EQ(durable[0]["SlotLevel0"], "1");
    EXPECT_EQ(durable[0]["add_part_index"], "2");
}

TEST_F(Commits, WithoutAScopeTheBalanceIsCommittedAloneAndNestedScopesJoinTheOuter) {
    LongValue money("totalCurrency", LiveValueType::Persistable, 0, 100);
    money.UpdateSetAction();
    Buy(money, 0);  // no scope: what the game did before every action had one
    ASSERT_EQ(durable.size(), 1u);
    EXPECT_EQ(durable[0]["totalCurrency"], "82");
    EXPECT_EQ(durable[0].count("SlotLevel0"), 0u) << "the part is not in the commit of its coins";

    durable.clear();
    {
        SaveTransaction outer;
        Buy(money, 1);
        {
            SaveTransaction inner;  // e.g. the desk's own handler
            Buy(money, 2);
        }
        EXPECT_TRUE(durable.empty()) << "an inner scope does not commit";
    }
    ASSERT_EQ(durable.size(), 1u);
    EXPECT_EQ(durable[0]["totalCurrency"], "46");
    EXPECT_EQ(durable[0]["SlotLevel1"], "1");
    EXPECT_EQ(durable[0]["SlotLevel2"], "1");

    durable.clear();
    { SaveTransaction idle; }
    EXPECT_EQ(durable.size(), 1u) << "an action's writes that asked for no save are committed too";
}
