// Parts, slots and part data: level lookups, rocket mounts saved under their names, level
// visuals and the load event, on a real engine with the in-memory store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/content/ModuleDataLoader.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/garage/DeskSlot.h"
#include "game/garage/SellSlot.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/FuelTankController.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/HeatShieldController.h"
#include "game/rocket/RocketSlot.h"
#include "platform/MemoryPrefsStore.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Pos = RocketSlot::SlotPosition;

namespace {

// Gathers log text for as long as it lives by putting its own sink in place of the current one.
// The destructor puts the earlier sink back, so captures may nest as long as the inner one ends
// first.
struct LogCapture {
    std::vector<std::string> lines;
    engine::Log::Sink previous;
    LogCapture() {
        // The sink keeps a pointer to this object, so a capture must stay where it was built and
        // must not be copied or moved while it is listening.
        previous = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    ~LogCapture() { engine::Log::SetSink(previous); }
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// Gives each test a real engine over its own in-memory save. Tests write the save and mount parts
// first, then call Step, and only then read the loaded levels.
struct Garage : ::testing::Test {
    platform::MemoryPrefsStore store;
    std::unique_ptr<engine::Engine> engine;
    // The save, the links and the shared part data are in place before the engine exists, so
    // components can find them from their first frame. Resetting the links drops hooks an earlier
    // test may have left, such as a powerMultiplier that doubles fuel capacity.
    void SetUp() override {
        SaveManager::Bind(&store);
        GarageLinks::Reset();
        ModuleDataSO::SetShared(ModuleDataLoader::LoadDefault());
        engine = std::make_unique<engine::Engine>();
    }
    // The engine goes while the store is still bound, so tearing down its objects does not run
    // against a null store.
    void TearDown() override {
        engine.reset();
        SaveManager::Bind(nullptr);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1.f / 60);
    }
    // A mount with its part object, built like the rocket template builds it.
    template <class Part>
    RocketSlot* Mount(Pos position, RocketPartType kind, Part** partOut = nullptr) {
        // Position, kind and part are all filled in before EndBuild, so the slot is complete by
        // the time a test steps the engine.
        engine->BeginBuild();
        auto* go = engine->NewObject(RocketSlot::SlotPositionName(position));
        auto* slot = go->AddComponent<RocketSlot>();
        slot->slotPosition = position;
        slot->slotState = kind;
        auto* partGo = engine->NewObject("Part", go->transform());
        auto* part = partGo->AddComponent<Part>();
        // One MeshRenderer stands in for both fields, so a test can read the mesh a level chose
        // through meshFilter.
        part->meshFilter = part->meshRenderer =
            partGo->template AddComponent<engine::MeshRenderer>();
        slot->slotPart = part;
        engine->EndBuild();
        if (partOut) *partOut = part;
        return slot;
    }
};

}  // namespace

// Level n lives at index n - 1. A level outside 1 to 23 is logged and clamped to the nearest end:
// 24 and 1000000 give index 22, while 0 and -7 give index 0.
TEST(ModuleData, LevelLookupStaysInsideTheLists) {
    ModuleDataSO data = ModuleDataLoader::LoadDefault();
    ASSERT_EQ(data.fuelTankData.size(), 23u);
    ASSERT_EQ(data.heatShieldData.size(), 23u);
    ASSERT_EQ(data.boosterData.size(), 23u);
    struct Case {
        int level;
        int expectedIndex;
        bool logged;
    } cases[] = {{1, 0, false}, {12, 11, false}, {23, 22, false},    {0, 0, true},
                 {-7, 0, true}, {24, 22, true},  {1000000, 22, true}};
    for (const Case& c : cases) {
        LogCapture log;
        // Comparing addresses proves that the lookup returns the list's own entry, where comparing
        // values would also accept an equal copy.
        EXPECT_EQ(&data.FuelTank(c.level), &data.fuelTankData[c.expectedIndex]) << c.level;
        EXPECT_EQ(&data.HeatShield(c.level), &data.heatShieldData[c.expectedIndex]) << c.level;
        EXPECT_EQ(!log.lines.empty(), c.logged) << c.level;
    }
    // With empty lists there is no entry to clamp to, so the lookup has to log and still return a
    // tank with a positive capacity.
    ModuleDataSO empty;
    LogCapture log;
    EXPECT_GT(empty.FuelTank(5).FuelCapacity, 0);
    EXPECT_TRUE(log.Has("no fuel tank levels"));
}

TEST(ModuleData, HigherLevelsHoldMore) {
    ModuleDataSO data = ModuleDataLoader::LoadDefault();
    EXPECT_EQ(data.FuelTank(1).FuelCapacity, 100);
    // Starts at 2 because each level is compared with the one below. At 1 the lower lookup would
    // be level 0, which clamps to level 1, and an entry never exceeds itself.
    for (int l = 2; l <= 23; ++l) {
        EXPECT_GT(data.FuelTank(l).FuelCapacity, data.FuelTank(l - 1).FuelCapacity) << l;
        EXPECT_GT(data.HeatShield(l).maxHeat, data.HeatShield(l - 1).maxHeat) << l;
        EXPECT_NE(data.Booster(l).mesh, data.Booster(l - 1).mesh) << l;
    }
    EXPECT_EQ(data.DeskPlacements(RocketPartType::Booster).size(), 23u);
}

TEST(ModuleData, TheTopLevelIsTheNumberOfLevelsAndEveryListHoldsThatMany) {
    struct Case {
        const char* value;
        int topLevel;
        bool warned;
    } cases[] = {{"20", 20, false},  {"23", 23, false},    {"1", 1, false},   {"24", 24, false},
                 {"99", 99, false},  {"0", 23, true},      {"100", 23, true}, {"-3", 23, true},
                 {"20.5", 23, true}, {"\"23\"", 23, true}, {"1e9", 23, true}, {"null", 23, true}};
    for (const Case& c : cases) {
        LogCapture log;
        // The value is pasted in as raw JSON, so the case with inner quotes arrives as a string
        // and not as a number. The text holds no lists, which leaves the loader to fill them to
        // the requested length.
        const ModuleDataSO d =
            ModuleDataLoader::LoadText(std::string(R"({"topLevel": )") + c.value + "}", "t");
        EXPECT_EQ(d.topLevel, c.topLevel) << c.value;
        // Looks for this one warning instead of an empty log, because absent lists are reported
        // too and would make a good topLevel look refused.
        EXPECT_EQ(log.Has("(the number of part levels)"), c.warned) << c.value;
        const auto n = static_cast<size_t>(c.topLevel);
        for (size_t size : {d.fuelTankData.size(), d.heatShieldData.size(), d.boosterData.size(),
                            d.heatShieldDesk.size(), d.fuelTankDesk.size(), d.boosterDesk.size()})
            EXPECT_EQ(size, n) << c.value;
        EXPECT_EQ(d.FuelTank(c.topLevel).level, c.topLevel) << c.value;
    }
    EXPECT_EQ(ModuleDataLoader::ShippedTopLevel(), 23) << "the shipped top level";
    EXPECT_EQ(ModuleDataLoader::LoadDefault().topLevel, 23) << "the shipped top level";
    {
        LogCapture log;
        EXPECT_FLOAT_EQ(
            ModuleDataLoader::LoadText(R"({"freePartOfferSeconds": 30})", "t").freePartOfferSeconds,
            30.f);
        // Zero seconds is refused with a log line and replaced by the default of 10, while the 30
        // above is kept as given.
        EXPECT_FLOAT_EQ(
            ModuleDataLoader::LoadText(R"({"freePartOfferSeconds": 0})", "t").freePartOfferSeconds,
            10.f);
        EXPECT_TRUE(log.Has("freePartOfferSeconds"));
        EXPECT_FLOAT_EQ(ModuleDataLoader::LoadDefault().freePartOfferSeconds, 10.f);
    }

    // The parts' labels and the merges follow the data's top level.
    ModuleDataSO low = ModuleDataLoader::BuiltIn();
    // Only the number changes and the lists keep the length BuiltIn gave them, so the checks below
    // show that MaxLevel and the labels follow topLevel.
    low.topLevel = 20;
    ModuleDataSO::SetShared(low);
    EXPECT_EQ(RocketPart::MaxLevel(), 20);
    EXPECT_EQ(RocketPart::LevelText(19), "19");
    EXPECT_EQ(RocketPart::LevelText(20), "满");
    // The shared data outlives this test, so the shipped set is put back. Level 20 is then no
    // longer the top and shows digits again instead of the word for full.
    ModuleDataSO::SetShared(ModuleDataLoader::LoadDefault());
    EXPECT_EQ(RocketPart::LevelText(20), "20");
}

TEST(ModuleData, DamagedFileAndEntriesFallBackPerLevel) {
    LogCapture log;
    ModuleDataSO missing = ModuleDataLoader::LoadFile("/nonexistent/modules.json");
    EXPECT_TRUE(log.Has("cannot be read"));
    EXPECT_EQ(missing.fuelTankData.size(), 23u);

    ModuleDataSO broken = ModuleDataLoader::LoadText("{not json", "t");
    EXPECT_TRUE(log.Has("not a JSON object"));
    EXPECT_EQ(broken.FuelTank(1).FuelCapacity,
              ModuleDataLoader::BuiltIn().FuelTank(1).FuelCapacity);

    // Damage costs only the value it touches. Tank level 1 keeps its 777, levels 2 (text) and 3
    // (negative) take the built-in value for their own level, and the absent levels up to 23 do
    // the same. The shield keeps maxHeat 55 although its scale has one number.
    ModuleDataSO partial = ModuleDataLoader::LoadText(
        R"({"fuelTankData":[{"fuelCapacity":777},{"fuelCapacity":"lots"},{"fuelCapacity":-5}],
            "heatShieldData":[{"maxHeat":55,"fuelLocalScale":[1]}]})",
        "t");
    const ModuleDataSO builtIn = ModuleDataLoader::BuiltIn();
    EXPECT_EQ(partial.FuelTank(1).FuelCapacity, 777);
    EXPECT_EQ(partial.FuelTank(2).FuelCapacity, builtIn.FuelTank(2).FuelCapacity);
    EXPECT_EQ(partial.FuelTank(3).FuelCapacity, builtIn.FuelTank(3).FuelCapacity);
    EXPECT_EQ(partial.FuelTank(23).FuelCapacity, builtIn.FuelTank(23).FuelCapacity);
    EXPECT_FLOAT_EQ(partial.HeatShield(1).maxHeat, 55.f);
    EXPECT_TRUE(log.Has("fuelTankData level 2 damaged"));
    EXPECT_TRUE(log.Has("fuelTankData level 3 damaged"));
    EXPECT_TRUE(log.Has("boosterData missing"));
}

// An empty store reads as 0 for every mount. The tank and the shield can't go below level 1, so
// they are raised to it, while a booster mount takes 0 as nothing saved and keeps its level.
TEST_F(Garage, FreshSaveMountsLevelOneShieldAndTankAndReportsLoaded) {
    int loads = 0;
    struct Counter {
        int* n;
        void OnRocketPartLoadHandler() { ++*n; }
    } counter{&loads};
    // Subscribed before any mount exists, because the event is raised while the slots load and an
    // earlier one would go uncounted. Three mounts give three events.
    Orrinth::Core::Subscription loaded = EventManager::OnRocketPartLoad.Subscribe(
        Orrinth::Core::Bind<&Counter::OnRocketPartLoadHandler>(&counter));
    FuelTankController* tank = nullptr;
    HeatShieldController* shield = nullptr;
    BoosterController* booster = nullptr;
    auto* t = Mount(Pos::FuelTank, RocketPartType::FuelTank, &tank);
    auto* h = Mount(Pos::HeatShield, RocketPartType::HeatShield, &shield);
    auto* b = Mount(Pos::Center, RocketPartType::Booster, &booster);
    booster->level = 4;  // what the scene holds
    Step();
    loaded.Release();
    EXPECT_EQ(loads, 3);
    EXPECT_TRUE(t->isSlotLoadedFromPrefs && h->isSlotLoadedFromPrefs && b->isSlotLoadedFromPrefs);
    EXPECT_EQ(tank->Level(), 1);
    EXPECT_EQ(shield->Level(), 1);
    EXPECT_EQ(booster->Level(), 4);  // a stored 0 leaves the booster mount untouched
    // A fresh tank starts full, at level 1's capacity of 100 with no multiplier applied.
    EXPECT_FLOAT_EQ(tank->fuelCapacity, 100.f);
    EXPECT_FLOAT_EQ(tank->CurrentFuel(), 100.f);
    EXPECT_FLOAT_EQ(shield->maxHeat, ModuleDataSO::Shared().HeatShield(1).maxHeat);
}

TEST_F(Garage, MountLevelsRoundTripUnderTheirNamesAndBadValuesLoadSafely) {
    // Tank and shield levels are held to 1 to 23 and booster mounts to a lower limit of 0, so -3
    // loads as 1 on the tank but -1 loads as 0 on MiddleRight2. A stored 0 on the tank is what a
    // fresh save gives, so it becomes 1 without a log line.
    struct Case {
        Pos position;
        const char* key;
        int stored;  // what a save holds
        int loaded;  // what the mount shows
        bool logged;
    } cases[] = {
        {Pos::Center, "Center", 7, 7, false},
        {Pos::BoosterEleven, "BoosterEleven", 23, 23, false},
        {Pos::FuelTank, "FuelTank", 0, 1, false},
        {Pos::HeatShield, "HeatShield", 99, 23, true},
        {Pos::FuelTank, "FuelTank", -3, 1, true},
        {Pos::MiddleRight2, "MiddleRight2", -1, 0, true},
    };
    for (const Case& c : cases) {
        // Written before the mount is built and stepped, since the slot reads its level while
        // loading.
        store.SetInt(c.key, c.stored);
        LogCapture log;
        BoosterController* part = nullptr;
        RocketSlot* slot = nullptr;
        FuelTankController* tank = nullptr;
        HeatShieldController* shield = nullptr;
        if (c.position == Pos::FuelTank)
            slot = Mount(c.position, RocketPartType::FuelTank, &tank);
        else if (c.position == Pos::HeatShield)
            slot = Mount(c.position, RocketPartType::HeatShield, &shield);
        else
            slot = Mount(c.position, RocketPartType::Booster, &part);
        Step();
        RocketPart* p = slot->slotPart;
        EXPECT_EQ(p->Level(), c.loaded) << c.key << " " << c.stored;
        EXPECT_EQ(log.Has(std::string("RocketSlot ") + c.key), c.logged) << c.key;
        // Saving writes the shown level back under the mount's name.
        p->Initialize(c.loaded == 0 ? 5 : c.loaded);
        EventManager::OnRocketModuleChanged.Raise();
        // The key still held the case's stored value, so a bad one must be overwritten: 99 becomes
        // 23, -3 becomes 1, and the -1 becomes the 5 set above.
        EXPECT_EQ(store.GetInt(c.key, -100), p->Level()) << c.key;
        // Two cases use the FuelTank key. A slot left alive from the first could also answer the
        // later event and write its own level there.
        engine->Destroy(slot->gameObject());
        Step();
    }
}

TEST_F(Garage, PartLevelAppliesFuelCapacityBlendShapeAndLabel) {
    FuelTankController* tank = nullptr;
    Mount(Pos::FuelTank, RocketPartType::FuelTank, &tank);
    auto* fuelGo = engine->NewObject("Fuel", tank->transform());
    tank->fuelMesh = fuelGo->AddComponent<engine::SkinnedMeshRenderer>();
    // The object shown and hidden with the level is the text's grandparent, so the label needs
    // both of these levels above it.
    auto* labelHolder = engine->NewObject("LabelHolder", tank->transform());
    auto* labelParent = engine->NewObject("LabelParent", labelHolder->transform());
    tank->levelTxt =
        engine->NewObject("Label", labelParent->transform())->AddComponent<engine::Text>();
    Step();
    // Set after the load, so it takes effect at the next Initialize: level 1 then holds 2 x 100 =
    // 200.
    GarageLinks::powerMultiplier = [](RocketPartType) { return 2.f; };
    const ModuleDataSO& data = ModuleDataSO::Shared();
    for (int level : {1, 9, 22, 23}) {
        tank->Initialize(level);
        EXPECT_FLOAT_EQ(tank->fuelCapacity,
                        2.f * static_cast<float>(data.FuelTank(level).FuelCapacity))
            << level;
        EXPECT_FLOAT_EQ(tank->fuelMesh->GetBlendShapeWeight(0),
                        data.FuelTank(level).MaxFuelBlendShape);
        // The blend shape follows the share of fuel left, not the amount. At level 1, 50 of 200
        // gives a quarter of the level's full weight, and the multiplier cancels out.
        tank->SetCurrentFuel(tank->fuelCapacity / 4);
        EXPECT_FLOAT_EQ(tank->fuelMesh->GetBlendShapeWeight(0),
                        data.FuelTank(level).MaxFuelBlendShape / 4);
        EXPECT_EQ(tank->meshFilter->mesh, data.FuelTank(level).mesh);
        const std::string digits = level < 23 ? std::to_string(level) : "满";
        EXPECT_EQ(tank->levelTxt->text,
                  "<size=0.12>等级</color></size>\n<color=white>" + digits + "</color>");
        EXPECT_TRUE(labelHolder->activeSelf());
    }
    // An empty mount has no capacity; writing fuel then must not divide by zero.
    tank->Initialize(0);
    tank->SetCurrentFuel(0);
    // Zero divided by zero would give NaN, which equals nothing and would fail this check.
    EXPECT_FLOAT_EQ(tank->fuelMesh->GetBlendShapeWeight(0), 0.f);
    EXPECT_FALSE(labelHolder->activeSelf());
}

TEST_F(Garage, DeskSlotShowsOnlyTheHeldKindAtItsPlacement) {
    engine->BeginBuild();
    auto* go = engine->NewObject("DeskSlot0");
    auto* slot = go->AddComponent<DeskSlot>();
    // The order is heat shield, fuel tank, booster, so parts[2] below is the booster.
    std::vector<RocketPart*> parts;
    parts.push_back(
        engine->NewObject("HeatShield", go->transform())->AddComponent<HeatShieldController>());
    parts.push_back(
        engine->NewObject("FuelTank", go->transform())->AddComponent<FuelTankController>());
    parts.push_back(
        engine->NewObject("Booster", go->transform())->AddComponent<BoosterController>());
    for (RocketPart* p : parts)
        p->levelBasedTransforms = ModuleDataSO::Shared().DeskPlacements(p->rocketPartType);
    slot->Parts = parts;
    engine->EndBuild();
    Step();
    slot->Initialize(RocketPartType::Booster, 6);
    EXPECT_EQ(slot->slotPart, parts[2]);
    EXPECT_TRUE(parts[2]->gameObject()->activeSelf());
    EXPECT_FALSE(parts[0]->gameObject()->activeSelf());
    // Level 6 uses placement entry 5, as the lists start at level 1.
    EXPECT_EQ(parts[2]->transform()->localScale(),
              ModuleDataSO::Shared().boosterDesk[5].localScale);
    // None of these kinds has a part on the desk. The booster is still showing when the loop
    // starts, so the first pass also proves that a part shown earlier gets hidden and slotPart is
    // cleared.
    for (RocketPartType kind :
         {RocketPartType::Empty, RocketPartType::Sell, RocketPartType::LootBox,
          RocketPartType::Star, RocketPartType::VipLootBox}) {
        slot->Initialize(kind, 0);
        EXPECT_EQ(slot->slotPart, nullptr);
        for (RocketPart* p : parts) EXPECT_FALSE(p->gameObject()->activeSelf());
    }
}
