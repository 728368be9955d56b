// The garage played through the pointer: the real level scene, touches fed as screen pixels of
// the slots' objects, and the detector's ray casts deciding what is grabbed and where it drops.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/RemoteVariable.h"
#include "game/core/Subscriptions.h"
#include "game/economy/CurrencyManager.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/garage/InputManager.h"
#include "game/garage/RocketPartDetector.h"
#include "game/garage/SellSlot.h"
#include "game/garage/SlotLootBox.h"
#include "game/garage/SlotVipLootBox.h"
#include "game/garage/TutorialManager.h"
#include "game/rocket/RocketPart.h"
#include "game/rocket/RocketSlot.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using engine::Vec2;
using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;
using Kind = RocketPartType;

namespace {

// Plays the garage through the pointer on the level scene and checks the desk, the rocket mounts,
// the saved keys and the messages. A test writes a desk into the in-memory store, loads the level,
// turns the places of slots and parts into screen pixels, and feeds press, moves and release one
// frame apart. It then compares the cells shown by the slots with those in the store. Pixels come
// from the camera and the loaded objects, so they can be worked out only after Load. The listener
// here subscribes before each start, so messages from the first frames are caught as well.
struct Messages {
    std::vector<std::string> texts;
    // Runs on over all loads of one test; nothing sets it back.
    int changes = 0;
    void OnMessageSentHandler(std::string text, Vec2, float) { texts.push_back(std::move(text)); }
    void OnRocketModuleChangedHandler() { ++changes; }
};

struct DeskInputLogLines {
    std::vector<std::string> lines;
    engine::Log::Sink previous;
    DeskInputLogLines() {
        // The sink captures this object's address, so the destructor must restore the previous one
        // before the lines are gone.
        previous = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    ~DeskInputLogLines() { engine::Log::SetSink(previous); }
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// What one slot shows: its state and its part's level.
struct Cell {
    Kind state;
    int level;
    // Lets a whole slot be compared in one expectation, so a wrong kind and a wrong level both
    // fail it.
    bool operator==(const Cell&) const = default;
};

struct LevelScene : ::testing::Test {
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    engine::Engine* eng = nullptr;
    Messages messages;
    Orrinth::Core::Subscriptions subscriptions;

    // The desk as a save holds it: slot index -> (state, level).
    void Saved(std::vector<std::pair<int, Cell>> cells) {
        // Writes the two keys of each listed slot and leaves the others as the store has them. It
        // must run before Load, which is when the desk reads them.
        for (const auto& [i, c] : cells) {
            store.SetInt("SlotType" + std::to_string(i), static_cast<int>(c.state));
            store.SetInt("SlotLevel" + std::to_string(i), c.level);
        }
    }
    void SetUp() override {
        // The messages are heard from the level's first frame, at every start.
        game.beforeLoad = [this] {
            // This runs at every start, so the earlier subscriptions are dropped first; otherwise
            // a second Load would record each message twice.
            subscriptions.Release();
            subscriptions += EventManager::OnMessageSent.Subscribe(
                Bind<&Messages::OnMessageSentHandler>(&messages));
            subscriptions += EventManager::OnRocketModuleChanged.Subscribe(
                Bind<&Messages::OnRocketModuleChangedHandler>(&messages));
        };
    }
    // A start of the level on the saved desk.
    void Load() {
        // The fixed size makes pixel values such as half of 540 usable in the tests, and the fixed
        // seed makes the random draws repeat.
        game.Boot({.scene = 1, .frames = 3, .width = 540, .height = 960, .seed = 7});
        eng = &game.engine();
    }
    void Step(int n = 1) { game.Step(n); }
    DeskController* desk() const { return InstanceManager::Managers::instance->deskController; }
    InputManager* input() const { return InstanceManager::Managers::instance->inputManager; }
    // The index is checked: at() throws for a slot the desk does not have, where plain indexing
    // would read past the end.
    DeskSlot* slot(int i) const { return desk()->deskSlots.at(static_cast<size_t>(i)); }
    // A slot can hold a part object that is switched off, as a mount does once its booster is
    // gone. That counts as level 0, the same as no part, so empty slots and loot boxes compare
    // with level 0.
    Cell cell(const Slot* s) const {
        return {s->slotState,
                s->slotPart && s->slotPart->gameObject()->activeSelf() ? s->slotPart->Level() : 0};
    }
    Cell cell(int i) const { return cell(slot(i)); }
    // A missing key reads as -1, which no expected cell contains, so a slot that was never saved
    // cannot pass for an empty one.
    Cell savedCell(int i) const {
        return {static_cast<Kind>(store.GetInt("SlotType" + std::to_string(i), -1)),
                store.GetInt("SlotLevel" + std::to_string(i), -1)};
    }
    // Where a slot takes a drop: the middle of its collider (a mount's may sit off its origin).
    Vec3 Target(const Slot* s) const {
        // The slot's own collider comes first, then one on a child, and the plain position is left
        // for a slot that has neither.
        if (auto* box = s->gameObject()->GetComponent<engine::BoxCollider>())
            return box->WorldBox().center;
        if (auto* box = s->gameObject()->GetComponentInChildren<engine::BoxCollider>())
            return box->WorldBox().center;
        return s->transform()->position();
    }
    // The rocket's mounts, or none before the rocket is in the scene.
    std::vector<RocketSlot*> Mounts() const { return eng->FindObjectsOfType<RocketSlot>(); }
    // Gives null when the rocket is not in the scene or lacks that mount, so callers check before
    // use.
    RocketSlot* Mount(RocketSlot::SlotPosition p) const {
        for (RocketSlot* r : Mounts())
            if (r->slotPosition == p) return r;
        return nullptr;
    }
    Vec2 Pixel(const Vec3& world) const {
        return Vec2(engine::Camera::main()->WorldToScreenPoint(world));
    }
    // Where the finger touches a slot's part: high on its body, above the parts in front of it.
    Vec2 PartPixel(const Slot* s) const {
        // The extents are half the size, so the point lies four fifths up the body: a part from
        // height 0 to 2 has its centre at 1 and is touched at 1.6. The slot must have a part.
        const engine::Bounds b = s->slotPart->meshRenderer->bounds();
        return Pixel(b.center + Vec3(0, 0.6f * b.extents.y, 0));
    }
    // A point of a slot's plate that no part stands in front of (the slot's own part aside).
    Vec3 PlatePoint(const Slot* s) const {
        // How far the four corner points lie from the slot's middle, in the slot's own space. The
        // middle is tried first, then the corners in turn.
        const float e = 0.38f;
        for (Vec3 local : {Vec3(0, 0.06f, 0), Vec3(-e, 0.06f, -e), Vec3(e, 0.06f, -e),
                           Vec3(-e, 0.06f, e), Vec3(e, 0.06f, e)}) {
            const Vec3 p = s->transform()->TransformPoint(local);
            const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(Vec3(Pixel(p), 0));
            // Walks the hits of the ray through this point. Hits on the slot's own part are passed
            // over; the first other hit decides. If it belongs to the slot the point is free, and
            // if not, something covers it and the next point is tried.
            for (const engine::RaycastHit& h : engine::Physics::RaycastAll(ray)) {
                const auto* part = h.transform->gameObject()->GetComponentInParent<RocketPart>();
                if (part && part == s->slotPart) continue;
                if (h.transform->gameObject()->GetComponentInParent<Slot>() == s) return p;
                break;
            }
        }
        // All five points are covered, so the slot's origin has to do.
        return s->transform()->position();
    }
    // Where the finger goes so that the held part shows over `target` (the detector looks a
    // little above the finger).
    Vec2 DropPixel(const Vec3& target) const {
        // The detector adds rayDetectOffset to the finger, so it is taken off here and the two
        // cancel out. With an offset of (0, 100), a target at (270, 500) needs the finger at (270,
        // 400).
        return Pixel(target) - Vec2(input()->rocketPartDetector->rayDetectOffset);
    }
    // Each position gets its own frame, so the press, each point on the way and the release are
    // seen one after another. An empty path releases where the finger went down.
    void Drag(Vec2 from, const std::vector<Vec2>& path) {
        eng->input.Feed(true, from);
        Step();
        for (Vec2 p : path) {
            eng->input.Feed(true, p);
            Step();
        }
        eng->input.Feed(false, path.empty() ? from : path.back());
        Step();
    }
    // Both pixels are worked out before the press, while the part still stands on its slot, and
    // the finger jumps to the target in one move.
    void DragPart(const Slot* from, const Slot* to) {
        Drag(PartPixel(from), {DropPixel(Target(to))});
    }
    void Tap(Vec2 p) {
        eng->input.Feed(true, p);
        Step();
        eng->input.Feed(false, p);
        Step();
    }
};

}  // namespace

// Checks what the other tests lean on: the slots lie inside the 540 by 960 screen and in front of
// the camera, and a touch aimed with PartPixel picks up the part it was meant for.
TEST_F(LevelScene, DeskSlotsAreOnScreenAndEachTouchFindsItsOwnSlot) {
    Saved({{0, {Kind::Booster, 1}}, {4, {Kind::FuelTank, 1}}, {9, {Kind::HeatShield, 1}}});
    Load();
    ASSERT_GE(desk()->deskSlots.size(), 12u);
    for (size_t i = 0; i < desk()->deskSlots.size(); ++i) {
        const Vec3 s = engine::Camera::main()->WorldToScreenPoint(
            desk()->deskSlots[i]->transform()->position());
        EXPECT_GT(s.x, 0);
        EXPECT_LT(s.x, 540);
        EXPECT_GT(s.y, 0);
        EXPECT_LT(s.y, 960);
        EXPECT_GT(s.z, 0);
        // Ties the list order to the object names, so that index i means the same slot in the
        // list, in "Desk/Slot" and in the save keys.
        EXPECT_EQ(eng->Find("Desk/Slot" + std::to_string(i))->GetComponent<DeskSlot>(),
                  desk()->deskSlots[i]);
    }
    ASSERT_NE(eng->Find("Desk/Sell"), nullptr);
    // A touch on a part grabs that part, not one in front of or behind it.
    for (int i : {0, 4, 9}) {
        eng->input.Feed(true, PartPixel(slot(i)));
        Step();
        EXPECT_EQ(input()->Grab(), slot(i)->slotPart) << "slot " << i;
        // Moves the held part over the plate of the slot it came from. PlatePoint is used because
        // a neighbour's part may stand in front of the middle.
        eng->input.Feed(true, DropPixel(PlatePoint(slot(i))));
        Step();
        EXPECT_EQ(slot(i)->slotPart->otherSlot, nullptr) << "its own slot is no target";
        eng->input.Feed(false, DropPixel(PlatePoint(slot(i))));
        Step();
        EXPECT_EQ(input()->Grab(), nullptr);
        EXPECT_EQ(cell(i).level, 1) << "a drop on its own slot returns the part";
    }
}

// A plain move has to show in four places: both slots, both saved cells, a single change event,
// and the tutorial going on from DragDrop to Go.
TEST_F(LevelScene, DragMovesAPartOntoAFreeSlotAndSavesTheDesk) {
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::DragDrop));
    Saved({{0, {Kind::Booster, 2}}});
    Load();
    DragPart(slot(0), slot(6));
    EXPECT_EQ(cell(6), (Cell{Kind::Booster, 2}));
    EXPECT_EQ(cell(0), (Cell{Kind::Empty, 0}));
    EXPECT_EQ(savedCell(6), (Cell{Kind::Booster, 2}));
    EXPECT_EQ(savedCell(0), (Cell{Kind::Empty, 0}));
    EXPECT_EQ(messages.changes, 1);
    EXPECT_EQ(store.GetInt("TutorialState", -1), static_cast<int>(TutorialStates::Go));
    EXPECT_EQ(input()->Grab(), nullptr);

    // Over a slot, then off the desk entirely: the release still drops onto that slot.
    Drag(PartPixel(slot(6)), {DropPixel(slot(2)->transform()->position()), Vec2(270, 900)});
    EXPECT_EQ(cell(2), (Cell{Kind::Booster, 2}));
    EXPECT_EQ(cell(6), (Cell{Kind::Empty, 0}));
}

// Two equal parts merge into the next level as long as they are below MergeLevel. Levels 1 and 1
// under a cap of 2 give a 2; two parts of level 3 under that cap stay put, and the message names
// level 3. At 23 the refusal has its own text, as that is the highest level.
TEST_F(LevelScene, MergeRespectsTheMergeCap) {
    struct Case {
        Kind kind;
        int level;
        int mergeLevel;
        Cell source, target;
        const char* message;
    } cases[] = {
        {Kind::Booster, 1, 2, {Kind::Empty, 0}, {Kind::Booster, 2}, nullptr},
        {Kind::FuelTank, 3, 4, {Kind::Empty, 0}, {Kind::FuelTank, 4}, nullptr},
        {Kind::Booster, 3, 2, {Kind::Booster, 3}, {Kind::Booster, 3}, "到达新星球合并等级 3"},
        {Kind::HeatShield,
         23,
         23,
         {Kind::HeatShield, 23},
         {Kind::HeatShield, 23},
         "已达到最大合并级别"},
    };
    for (const Case& c : cases) {
        // Each row starts from an empty store, or slots saved by the row before would still be on
        // the desk.
        store.DeleteAll();
        store.SetInt("MergeLevel", c.mergeLevel);
        Saved({{1, {c.kind, c.level}}, {5, {c.kind, c.level}}});
        // Cleared before Load and not after it, so an unwanted message during the start fails the
        // row too.
        messages.texts.clear();
        Load();
        DragPart(slot(1), slot(5));
        Step(30);  // the merge pop
        EXPECT_EQ(cell(1), c.source) << c.level << "/" << c.mergeLevel;
        EXPECT_EQ(cell(5), c.target) << c.level << "/" << c.mergeLevel;
        EXPECT_EQ(savedCell(5), c.target);
        if (c.message) {
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0], c.message);
        } else {
            EXPECT_TRUE(messages.texts.empty());
            // The slot swells during the pop; after half a second it must be back at its normal
            // size.
            EXPECT_EQ(slot(5)->transform()->localScale(), Vec3(1));
        }
    }
}

TEST_F(LevelScene, DropsOntoOtherPartsSwapOrReturn) {
    // source, target before -> source, target after
    struct Case {
        // Parts of one kind but different levels swap when the higher is dropped on the lower: 5
        // onto 2 leaves 2 and 5. The lower dropped on the higher goes back, and so does a part
        // dropped on another kind or on a loot box.
        Cell from, to, fromAfter, toAfter;
    } cases[] = {
        {{Kind::FuelTank, 5}, {Kind::FuelTank, 2}, {Kind::FuelTank, 2}, {Kind::FuelTank, 5}},
        {{Kind::FuelTank, 2}, {Kind::FuelTank, 5}, {Kind::FuelTank, 2}, {Kind::FuelTank, 5}},
        {{Kind::HeatShield, 4}, {Kind::Booster, 1}, {Kind::HeatShield, 4}, {Kind::Booster, 1}},
        {{Kind::Booster, 3}, {Kind::LootBox, 0}, {Kind::Booster, 3}, {Kind::LootBox, 0}},
    };
    for (const Case& c : cases) {
        store.DeleteAll();
        Saved({{3, c.from}, {8, c.to}});
        Load();
        DragPart(slot(3), slot(8));
        EXPECT_EQ(cell(3), c.fromAfter) << c.from.level << " onto " << c.to.level;
        EXPECT_EQ(cell(8), c.toAfter) << c.from.level << " onto " << c.to.level;
        // The save has to match the screen for refused drops as well as for the swap.
        EXPECT_EQ(savedCell(3), c.fromAfter);
        EXPECT_EQ(savedCell(8), c.toAfter);
    }
}

TEST_F(LevelScene, SellingPaysEightyPercentDoubledPerLevelAboveSpawnLevel) {
    struct Case {
        int level, spawnLevel;
        long long price;
    } cases[] = {{1, 1, 15}, {3, 1, 58}, {2, 4, 15}};
    for (const Case& c : cases) {
        store.DeleteAll();
        // Without the finished tutorial the sell slot is hidden and the drag would have no target.
        store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
        store.SetInt("add_part_cost", 18);
        store.SetInt("ModuleSpawnLevel", c.spawnLevel);
        Saved({{7, {Kind::Booster, c.level}}});
        Load();
        SellSlot* sell = eng->Find("Desk/Sell")->GetComponent<SellSlot>();
        ASSERT_TRUE(sell->gameObject()->activeInHierarchy());
        // Read after Load, so the comparison does not depend on how much money the level starts
        // with.
        const long long before = CurrencyManager::Instance->Money();
        DragPart(slot(7), sell);
        EXPECT_EQ(CurrencyManager::Instance->Money() - before, c.price) << c.level;
        EXPECT_EQ(cell(7), (Cell{Kind::Empty, 0}));
        EXPECT_EQ(savedCell(7), (Cell{Kind::Empty, 0}));
    }
}

TEST_F(LevelScene, SellSlotStaysHiddenUntilTheTutorialIsFinished) {
    Saved({{7, {Kind::Booster, 1}}});
    Load();
    EXPECT_FALSE(eng->Find("Desk/Sell")->activeSelf());
}

// Opening has two stages: the touch frees the slot and advances the tutorial at once, and the part
// arrives after the shake. The spawn level of 3 decides the level of that part.
TEST_F(LevelScene, TouchingALootBoxOpensItIntoAPartOnThatSlot) {
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::Buy));
    store.SetInt("ModuleSpawnLevel", 3);
    Saved({{2, {Kind::LootBox, 0}}});
    Load();
    ASSERT_TRUE(slot(2)->lootBox->gameObject()->activeSelf());
    // Aims 0.4 above the box's origin in its own space, to hit its body and not its foot.
    Tap(Pixel(slot(2)->lootBox->transform()->TransformPoint(Vec3(0, 0.4f, 0))));
    EXPECT_EQ(slot(2)->slotState, Kind::Empty) << "the slot is free at the touch";
    EXPECT_EQ(store.GetInt("TutorialState", -1), static_cast<int>(TutorialStates::Merge));
    Step(30);  // the shake ends
    EXPECT_FALSE(slot(2)->lootBox->gameObject()->activeSelf());
    // Before the merge lesson is over every spawned part is a booster.
    EXPECT_EQ(cell(2), (Cell{Kind::Booster, 3}));
    EXPECT_EQ(savedCell(2), (Cell{Kind::Booster, 3}));
}

// Covers the gap between the touch and the part's arrival, when the slot already counts as free
// and can be filled by someone else.
TEST_F(LevelScene, PartDroppedOnAnOpeningBoxSlotIsKept) {
    Saved({{2, {Kind::LootBox, 0}}, {6, {Kind::HeatShield, 4}}});
    Load();
    // Touch the box, then at once drop a heat shield onto the slot it is freeing.
    Tap(Pixel(slot(2)->lootBox->transform()->TransformPoint(Vec3(0, 0.4f, 0))));
    // No waiting frames between the tap and this drag: the drop has to land while the box is still
    // shaking.
    DragPart(slot(6), slot(2));
    EXPECT_EQ(cell(2), (Cell{Kind::HeatShield, 4}));
    Step(30);
    EXPECT_EQ(cell(2), (Cell{Kind::HeatShield, 4})) << "the opened box must not replace it";
    // Moving the part in the merge lesson ends it, so the box's kind is a random draw; what
    // matters is that it lands on a free slot of its own.
    int others = 0;
    for (size_t i = 0; i < desk()->deskSlots.size(); ++i)
        if (i != 2 && i != 6) others += desk()->deskSlots[i]->slotState != Kind::Empty;
    EXPECT_EQ(others, 1) << "the box's part went to another free slot";
    EXPECT_EQ(cell(6), (Cell{Kind::Empty, 0}));
}

TEST_F(LevelScene, CollectedBoxesFillFreeSlotsAndTheRestStayCounted) {
    std::vector<std::pair<int, Cell>> full;
    // Fills the first ten slots, which leaves two free on a desk of twelve. That is fewer than the
    // four boxes collected.
    for (int i = 0; i < 10; ++i) full.push_back({i, {Kind::Booster, 1}});
    Saved(full);
    store.SetInt("loot_box_collected", 3);
    store.SetInt("vip_collected", 1);
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::HoldForSpeed));
    Load();
    Step(70);  // the desk places boxes a second after it loads
    int loot = 0, vip = 0;
    for (DeskSlot* s : desk()->deskSlots) {
        loot += s->slotState == Kind::LootBox;
        vip += s->slotState == Kind::VipLootBox;
    }
    EXPECT_EQ(loot, 2);
    EXPECT_EQ(vip, 0);
    // Three loot boxes were waiting and two found a slot, so one stays counted. They used up the
    // free slots, so the single VIP box keeps its count.
    EXPECT_EQ(store.GetInt("loot_box_collected", -1), 1);
    EXPECT_EQ(store.GetInt("vip_collected", -1), 1);
    EXPECT_EQ(store.GetInt("TutorialState", -1),
              static_cast<int>(TutorialStates::CollectableClick));
}

TEST_F(LevelScene, SpawnsFollowTheSpawnLevelAndAFullDeskSaysSo) {
    store.SetInt("ModuleSpawnLevel", 5);
    Load();
    // The reward asks for a fuel tank, yet a booster is expected, one level above the spawn level
    // of 5.
    EventManager::OnAddPartRewarded.Raise(SpawnPart::FuelTank);
    EventManager::OnAddPart.Raise();
    std::vector<Cell> spawned;
    for (DeskSlot* s : desk()->deskSlots)
        if (s->slotState != Kind::Empty) spawned.push_back(cell(s));
    // Before the merge lesson every spawn is a booster; a rewarded one is a level higher.
    ASSERT_EQ(spawned.size(), 2u);
    // The slot of each spawn is not fixed, so the 6 and the 5 may turn up in either order.
    EXPECT_TRUE((spawned[0] == Cell{Kind::Booster, 6} && spawned[1] == Cell{Kind::Booster, 5}) ||
                (spawned[1] == Cell{Kind::Booster, 6} && spawned[0] == Cell{Kind::Booster, 5}));
    // Starts at 2 because two slots are taken already. These spawns fill the rest exactly, and no
    // message may come before the one that finds the desk full.
    for (size_t i = 2; i < desk()->deskSlots.size(); ++i) EventManager::OnAddPart.Raise();
    EXPECT_FALSE(desk()->CheckFreeSlot());
    EXPECT_TRUE(messages.texts.empty());
    EventManager::OnAddPart.Raise();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "THERE IS NO FREE SLOT ON DESK");
}

// Kinds that cannot lie on a desk slot, such as 99, Sell or Star, load as empty. A level of 40 is
// cut to 23, and a part with a level of -2 is dropped along with its kind. Negative box counts are
// reset to 0 in the store.
TEST_F(LevelScene, DamagedDeskSaveLoadsSafeValues) {
    store.SetInt("SlotType0", 99);
    store.SetInt("SlotType1", static_cast<int>(Kind::Sell));
    Saved({{2, {Kind::Booster, 40}}, {3, {Kind::FuelTank, -2}}, {4, {Kind::Star, 0}}});
    store.SetInt("loot_box_collected", -3);
    store.SetInt("vip_collected", -1);
    store.SetInt("ModuleSpawnLevel", 99);
    DeskInputLogLines log;
    Load();
    // Runs past the moment when the desk places collected boxes, so the negative counts have had
    // their chance to do harm.
    Step(70);
    EXPECT_EQ(cell(0), (Cell{Kind::Empty, 0}));
    EXPECT_EQ(cell(1), (Cell{Kind::Empty, 0}));
    EXPECT_EQ(cell(2), (Cell{Kind::Booster, 23}));
    EXPECT_EQ(cell(3), (Cell{Kind::Empty, 0}));
    EXPECT_EQ(cell(4), (Cell{Kind::Empty, 0}));
    EXPECT_TRUE(log.Has("SlotType0 is 99"));
    EXPECT_TRUE(log.Has("SlotType1 is 4"));
    EXPECT_TRUE(log.Has("SlotLevel2 is 40"));
    EXPECT_TRUE(log.Has("SlotLevel3 is -2"));
    EXPECT_TRUE(log.Has("loot_box_collected is -3"));
    EXPECT_TRUE(log.Has("ModuleSpawnLevel 99"));
    EXPECT_EQ(store.GetInt("loot_box_collected", -9), 0);
    EXPECT_EQ(store.GetInt("vip_collected", -9), 0);
    EXPECT_EQ(desk()->ModuleSpawnLevel(), 23);
    for (DeskSlot* s : desk()->deskSlots) EXPECT_NE(s->slotState, Kind::LootBox);
}

// Changes the desk by a merge, a move and a spawn, then requires the same state after a reload.
// Nothing calls for a save, so each action must have stored its own result.
TEST_F(LevelScene, DeskAndRocketComeBackIdenticalAfterAReload) {
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
    store.SetInt("MergeLevel", 5);
    Saved({{0, {Kind::Booster, 2}},
           {1, {Kind::Booster, 2}},
           {5, {Kind::HeatShield, 7}},
           {10, {Kind::VipLootBox, 0}},
           {11, {Kind::LootBox, 0}}});
    Load();
    DragPart(slot(0), slot(1));  // merge
    DragPart(slot(5), slot(3));  // move
    EventManager::OnAddPart.Raise();
    Step(30);
    // Lists the desk slots first and then the mounts. The kind and place of the spawned part are
    // drawn, so the two states are compared with each other and not with fixed values.
    auto snapshot = [this] {
        std::vector<Cell> cells;
        for (DeskSlot* s : desk()->deskSlots) cells.push_back(cell(s));
        for (RocketSlot* r : eng->FindObjectsOfType<RocketSlot>()) cells.push_back(cell(r));
        return cells;
    };
    const auto before = snapshot();
    // Loads the scene again inside the running engine instead of booting a new one; the store
    // stays as it is.
    eng->LoadScene(1);
    Step(3);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(cell(1), (Cell{Kind::Booster, 3}));
    EXPECT_EQ(cell(3), (Cell{Kind::HeatShield, 7}));
    EXPECT_TRUE(slot(10)->vipLootBox->gameObject()->activeSelf());
    EXPECT_TRUE(slot(11)->lootBox->gameObject()->activeSelf());
}

TEST_F(LevelScene, FlightDragSteersFromTheLastPosition) {
    Load();
    RemoteFloatSO one;
    // A sensitivity of 1 keeps the angles easy to work out. The input manager keeps the address,
    // so this local has to last through the drags.
    one._defaultValue = 1;
    input()->swerveSensitivty = &one;
    EventManager::OnLiftOff.Raise();
    struct Presses {
        std::vector<bool> seen;
        void OnPressedHandler(bool p) { seen.push_back(p); }
    } presses;
    // Declared after the listener it points to and released by hand below, so the listener
    // outlives the subscription.
    Orrinth::Core::Subscription pressed =
        EventManager::OnPressed.Subscribe(Bind<&Presses::OnPressedHandler>(&presses));
    // The full width of the screen turns 90 degrees: 270 of 540 pixels give 45, reached in two
    // moves.
    Drag(Vec2(0, 400), {Vec2(135, 400), Vec2(270, 400)});
    EXPECT_FLOAT_EQ(input()->swerveAngle, 45.f);
    // Lifting the finger does not re-centre: a drag back by half a screen turns to 0.
    Drag(Vec2(400, 400), {Vec2(130, 400)});
    EXPECT_NEAR(input()->swerveAngle, 0.f, 1e-3);
    // The angle is held to 45 either way, so -90 is stored as -45. The next drag starts from
    // there: 54 pixels are a tenth of the width and add 9.
    input()->SetAngle(-90);
    EXPECT_FLOAT_EQ(input()->swerveAngle, -45.f);
    Drag(Vec2(100, 400), {Vec2(100 + 54, 400)});
    EXPECT_NEAR(input()->swerveAngle, -45.f + 9.f, 1e-3);
    pressed.Release();
    // Three drags make three pairs of press and release. Moves in between must not raise the event
    // again.
    EXPECT_EQ(presses.seen, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(input()->Grab(), nullptr) << "no garage input in flight";
}

TEST_F(LevelScene, TouchesThatBeginOnTheOverlayAreNotGarageTouches) {
    Saved({{0, {Kind::Booster, 2}}});
    Load();
    // A panel over the lower half of the screen, like a popup's backdrop.
    auto* canvas = eng->NewObject("Popup")->AddComponent<engine::Canvas>();
    auto* panel = eng->NewObject("Panel", canvas->transform());
    auto* rt = panel->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 0.5f});
    rt->SetSizeDelta({0, 0});
    panel->AddComponent<engine::Image>();
    // One frame with the panel in place before the touch, so that it is laid out by the time the
    // press is tested against it.
    Step();
    DragPart(slot(0), slot(6));
    EXPECT_EQ(cell(0), (Cell{Kind::Booster, 2})) << "the touch belonged to the panel";
    EXPECT_EQ(cell(6), (Cell{Kind::Empty, 0}));
    // The same drag again with the panel gone. It works now, which shows that the panel and not
    // the aim stopped the first one.
    panel->SetActive(false);
    DragPart(slot(0), slot(6));
    EXPECT_EQ(cell(6), (Cell{Kind::Booster, 2}));
}

TEST_F(LevelScene, BoostersMoveBetweenDeskAndRocketMounts) {
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::DragDrop));
    Saved({{0, {Kind::Booster, 2}}});
    Load();
    RocketSlot* mount = Mount(RocketSlot::SlotPosition::BottomLeft);
    // The test needs the booster that the level's own rocket carries, and there is nothing to drag
    // if that mount is empty or hidden.
    if (!mount || !mount->gameObject()->activeInHierarchy() || mount->slotPart->Level() == 0)
        GTEST_SKIP() << "the rocket has no booster on its BottomLeft mount";
    // Noted before the drag, because the mount reads 0 once its booster has moved to the desk.
    const int shipped = mount->slotPart->Level();
    // The mount's upper half: its lower end sits behind the desk's back row.
    auto mountPixel = [&] { return Pixel(Target(mount) + Vec3(0, 0.4f, 0)); };

    // A rocket booster dropped on a free desk slot leaves an empty mount.
    Drag(mountPixel(), {DropPixel(Target(slot(9)))});
    EXPECT_EQ(cell(9), (Cell{Kind::Booster, shipped}));
    EXPECT_EQ(mount->slotPart->Level(), 0);
    EXPECT_FALSE(mount->slotPart->gameObject()->activeSelf());
    // A mount saves its level under its position's name, and 0 stands for an empty mount. The key
    // has to be written, as a missing one would read -1.
    EXPECT_EQ(store.GetInt("BottomLeft", -1), 0);

    // A desk booster dropped on the empty mount goes onto the rocket and frees its slot.
    Drag(PartPixel(slot(0)), {mountPixel() - Vec2(input()->rocketPartDetector->rayDetectOffset)});
    EXPECT_EQ(mount->slotPart->Level(), 2);
    EXPECT_TRUE(mount->slotPart->gameObject()->activeSelf());
    EXPECT_EQ(cell(0), (Cell{Kind::Empty, 0}));
    EXPECT_EQ(savedCell(0), (Cell{Kind::Empty, 0}));
    EXPECT_EQ(store.GetInt("BottomLeft", -1), 2);
    EXPECT_EQ(store.GetInt("TutorialState", -1), static_cast<int>(TutorialStates::Go));

    // The rocket's heat shield and fuel tank stay put.
    for (auto p : {RocketSlot::SlotPosition::HeatShield, RocketSlot::SlotPosition::FuelTank}) {
        RocketSlot* fixed = Mount(p);
        ASSERT_NE(fixed, nullptr);
        // Presses in the middle of the mount, where the part stands, and expects nothing to be
        // held.
        eng->input.Feed(true, Pixel(Target(fixed)));
        Step();
        EXPECT_EQ(input()->Grab(), nullptr) << RocketSlot::SlotPositionName(p);
        eng->input.Feed(false, Pixel(Target(fixed)));
        Step();
    }
}

// The filter drops kinds that are already at the cap on the rocket, which leaves boosters here.
// The desk starts empty, so the eight spawns all find a slot.
TEST_F(LevelScene, RandomSpawnsKeepToKindsTheRocketCanStillUse) {
    // Shield and tank at the cap, a booster mount below it: only boosters are worth spawning.
    store.SetInt("MergeLevel", 1);
    // With the merge lesson over, spawns are no longer forced to be boosters, so a result of
    // boosters alone comes from the filter.
    store.SetInt("isMergeFinished", 1);
    Load();
    if (Mounts().empty()) GTEST_SKIP() << "no rocket in the level scene yet";
    Step(10);  // the kind filter runs 0.1 s after the rocket is spawned
    for (int i = 0; i < 8; ++i) EventManager::OnAddPart.Raise();
    int others = 0, boosters = 0;
    for (DeskSlot* s : desk()->deskSlots) {
        boosters += s->slotState == Kind::Booster;
        others += s->slotState == Kind::HeatShield || s->slotState == Kind::FuelTank;
    }
    EXPECT_EQ(boosters, 8);
    EXPECT_EQ(others, 0);
}
