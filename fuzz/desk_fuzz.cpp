// Saved values of the garage (desk slots' kinds and levels, the rocket's mounts, spawn and merge
// levels, counters of collected boxes, planets, upgrade indices, money text, quit time, …) as a
// damaged or edited store may hold them: the desk, the rocket's mounts and the live values load
// from them and a frame runs, the balances take an earning, and the desk and the rocket end up
// holding only parts of levels 1..23.
//
// Building the level scene costs far more than loading a save into it, so the scene is built
// once and every input is loaded into it the way the scene's own start loads a save (the live
// values, then the desk and every mount). An input whose first line is "!scene" builds the whole
// scene from the values instead (slow: the path a real start takes, every component's own read).
//
// Input: lines "KEY=int:V", "KEY=float:V" or "KEY=string:V" (the runner's --pref form, so its
// parser is fuzzed too); a KEY of "#N" names the N-th save key the scene uses (the fuzzer finds
// numbers sooner than names).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/runner/GameApp.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "fuzz/FuzzSupport.h"
#include "game/content/GameAssets.h"
#include "game/content/Scenes.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/RocketPart.h"
#include "game/rocket/RocketSlot.h"
#include "platform/MemoryPrefsStore.h"

using GameData::Scripts::Managers::SaveManager;

namespace {

std::vector<std::string> g_keys;
// The scene every input is loaded into, with the store it was built on (both live until the
// process ends: nothing tears them down after the statics they use are gone).
platform::MemoryPrefsStore* g_sceneStore = nullptr;
engine::Engine* g_scene = nullptr;

std::unique_ptr<engine::Engine> LoadLevel(platform::MemoryPrefsStore& store) {
    SaveManager::Bind(&store);
    GarageLinks::Reset();
    engine::Random::InitState(7);
    auto eng = std::make_unique<engine::Engine>();
    eng->input.SetScreenSize(540, 960);
    GameAssets::Instance().Reset();
    GameAssets::Instance().Load(ORBIT_CONTENT_DIR);
    GameAssets::Instance().EnableAll();
    RegisterGameScenes(*eng);
    eng->LoadScene(1);
    for (int i = 0; i < 4; ++i) eng->Frame(1.f / 60);
    return eng;
}

bool IsPart(RocketPartType t) {
    return t == RocketPartType::HeatShield || t == RocketPartType::FuelTank ||
           t == RocketPartType::Booster;
}

// Whether the slot shows a part (an empty slot keeps its hidden part object).
bool Holds(const Slot* s) {
    return IsPart(s->slotState) && s->slotPart && s->slotPart->gameObject()->activeSelf();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // The keys a fresh game writes, plus the fixed and indexed keys it reads.
    std::set<std::string> keys;
    {
        platform::MemoryPrefsStore store;
        auto eng = LoadLevel(store);
        eng.reset();
        SaveManager::Bind(nullptr);
        for (const auto& e : store.Entries()) keys.insert(e.key);
    }
    for (const char* k : {"rocketLevel",
                          "currentPlanet",
                          "targetPlanet",
                          "isFirstBuy",
                          "ModuleSpawnLevel",
                          "loot_box_collected",
                          "vip_collected",
                          "star_collected",
                          "FirstLoad",
                          "add_part_index",
                          "add_part_cost",
                          "income_index",
                          "income_cost",
                          "rewarded_income_cost",
                          "offline_earning_index",
                          "offline_earning_cost",
                          "module_base_level_index",
                          "module_base_level_cost",
                          "lift_off_success",
                          "FirstLevelSucced",
                          "MergeLevel",
                          "UserLevel",
                          "UserExp",
                          "HighScore",
                          "is_new_rocket_alert",
                          "new_rocket_index",
                          "TutorialState",
                          "is_tutorial_finished",
                          "interTimer",
                          "Date",
                          "star_spawed",
                          "star_lift_off_value",
                          "vip_box_take_lift_off_value",
                          "vip_box_spawed",
                          "LevelIndex",
                          "totalCurrency",
                          "totalDiamond",
                          "incomeMultiplier",
                          "offlineEarningUpgradeMultiplier",
                          "moduleBaseLevelUpgradeMultiplier",
                          "Center",
                          "BottomLeft",
                          "MiddleLeft1",
                          "MiddleLeft2",
                          "TopLeft",
                          "BottomRight",
                          "MiddleRight1",
                          "MiddleRight2",
                          "TopRight",
                          "HeatShield",
                          "FuelTank"})
        keys.insert(k);
    for (int i = 0; i < 16; ++i) {
        for (const char* prefix : {"SlotType", "SlotLevel", "BlueprintData", "collected_index_",
                                   "is_first_landed_to_planet_", "is_rocket_equipped_",
                                   "is_rocket_new_", "is_rocket_unlocked_"})
            keys.insert(prefix + std::to_string(i));
    }
    g_keys.assign(keys.begin(), keys.end());
    g_sceneStore = new platform::MemoryPrefsStore;
    g_sceneStore->SetInt("TutorialState", 10);
    g_scene = LoadLevel(*g_sceneStore).release();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::MemoryPrefsStore store;
    // Past the tutorial unless the input sets its state: most saves are.
    store.SetInt("TutorialState", 10);
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        if (key.size() > 1 && key[0] == '#')
            key = g_keys[std::strtoul(key.c_str() + 1, nullptr, 10) % g_keys.size()];
        std::string why;
        GameApp::WritePref(store, key, line.substr(eq + 1), why);
    }
    const bool wholeScene = text.rfind("!scene", 0) == 0;
    std::unique_ptr<engine::Engine> own;
    engine::Engine* eng = g_scene;
    if (wholeScene) {
        delete g_scene;  // one scene at a time: the managers and live values are the process's
        own = LoadLevel(store);
        eng = own.get();
    } else {
        // The persisted live values (money, diamonds, …), then the desk and every mount.
        SaveManager::Bind(&store);
        GameAssets::Instance().EnableAll();
        if (auto* m = InstanceManager::Managers::instance; m && m->deskController)
            m->deskController->LoadFromPrefs();
        for (RocketSlot* r : eng->FindObjectsOfType<RocketSlot>()) r->LoadFromPrefs();
        eng->Frame(1.f / 60);
    }
    if (auto* m = InstanceManager::Managers::instance; m && m->deskController) {
        for (const DeskSlot* s : m->deskController->deskSlots) {
            if (!s || !Holds(s)) continue;
            const int level = s->slotPart->Level();
            fuzz::Check(level >= 1 && level <= RocketPart::MaxLevel(),
                        "desk part level out of 1..23");
        }
    }
    // Earning on top of the saved balances, as the first flight or opened box would.
    if (CurrencyManager* cm = CurrencyManager::Instance) {
        cm->IncreaseCurrency(1000, false);
        cm->IncreaseDiamond(10);
        eng->Frame(1.f / 60);
    }
    for (const RocketSlot* r : eng->FindObjectsOfType<RocketSlot>()) {
        if (!Holds(r)) continue;
        const int level = r->slotPart->Level();
        fuzz::Check(level >= 1 && level <= RocketPart::MaxLevel(),
                    "mounted part level out of 1..23");
    }
    if (wholeScene) {
        own.reset();
        g_scene = LoadLevel(*g_sceneStore).release();
    }  // the shared scene again, on its own store
    SaveManager::Bind(g_sceneStore);
    return 0;
}
