// The player's progress across the garage's purchase path and a damaged tutorial entry, on the
// real level scene with the in-memory store: nothing paid for is lost, and a save that is past
// the tutorial never restarts it (which would set the money back to the start).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "game/content/GameAssets.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/garage/CockpitManager.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/garage/SlotLootBox.h"
#include "game/garage/TutorialManager.h"
#include "game/rocket/GarageLinks.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using GameData::Scripts::Managers::SaveManager;

namespace {

struct Progress : ::testing::Test {
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    engine::Engine* eng = nullptr;
    void Load() {
        game.Boot({.scene = 1, .frames = 30, .width = 540, .height = 960, .seed = 7});
        eng = &game.engine();
    }
    void Step(int n) { game.Step(n, 1.f / 60); }
    long long Money() const { return GameAssets::Instance().Long("totalCurrency").Value(); }
};

}  // namespace

// The buy button is checked a moment after each change, and a box landing on the desk can take
// its last slot in between: a tap then must not take the coins for a part with nowhere to go.
TEST_F(Progress, BuyingOnAFullDeskTakesNoCoins) {
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
    store.SetString("totalCurrency", "100000");
    for (int i = 0; i < 12; ++i) {
        store.SetInt("SlotType" + std::to_string(i), 3);
        store.SetInt("SlotLevel" + std::to_string(i), 1 + i % 3);
    }
    Load();
    ASSERT_NE(CockpitManager::Instance, nullptr);
    ASSERT_FALSE(InstanceManager::Managers::instance->deskController->CheckFreeSlot());
    const long long before = Money();
    const int index = store.GetInt("add_part_index", 1);
    CockpitManager::Instance->AddPart();
    Step(5);
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(store.GetInt("add_part_index", 1), index);
    EXPECT_EQ(store.GetString("totalCurrency", ""), "100000");
}

// A missing or damaged tutorial step is rebuilt from the rest of the save.
TEST_F(Progress, LostTutorialStepIsRebuiltFromTheProgressNotRestarted) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> ints;
        const char* money;
        TutorialStates expected;
    };
    const Case cases[] = {
        {"missing, has flown", {{"LiftOff", 3}}, "5000", TutorialStates::Finished},
        {"missing, has landed",
         {{"currentPlanet", 2}, {"targetPlanet", 3}},
         nullptr,
         TutorialStates::Finished},
        {"missing, has money", {}, "900", TutorialStates::Finished},
        {"damaged, has levels",
         {{"TutorialState", 99}, {"lift_off_success", 4}},
         "70",
         TutorialStates::Finished},
        {"missing, new player", {}, nullptr, TutorialStates::Buy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        for (const auto& [key, v] : c.ints) store.SetInt(key, v);
        if (c.money) store.SetString("totalCurrency", c.money);
        Load();
        EXPECT_EQ(TutorialManager::CurrentState(), c.expected);
        if (c.money) {
            EXPECT_EQ(std::to_string(Money()), c.money) << "the money is the player's";
            EXPECT_EQ(store.GetString("totalCurrency", ""), c.money);
        }
    }
}

// A loot box shakes a moment before its part appears: a save in that moment (any other action
// may commit) must still hold the box, never an empty slot.
TEST_F(Progress, OpeningBoxStaysInTheSaveUntilItsPartLands) {
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
    store.SetInt("SlotType4", 5);
    store.SetInt("SlotLevel4", 0);
    Load();
    DeskController* desk = InstanceManager::Managers::instance->deskController;
    DeskSlot* slot = desk->deskSlots.at(4);
    ASSERT_NE(slot->lootBox, nullptr);
    ASSERT_TRUE(slot->lootBox->gameObject()->activeSelf());
    slot->lootBox->ShowSlotPart();
    Step(2);
    desk->SaveToPrefs();  // what any other action's commit writes of the desk
    EXPECT_EQ(store.GetInt("SlotType4", -1), 5) << "the box is still in the save";
    Step(60);
    const int type = store.GetInt("SlotType4", -1);
    EXPECT_TRUE(type >= 1 && type <= 3) << "the part took the box's place, slot holds " << type;
    EXPECT_GE(store.GetInt("SlotLevel4", 0), 1);
}
