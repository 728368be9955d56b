// Sections: lifecycle, properties, spawning, layout changes, save and load, collected boxes.
#include "game/garage/DeskController.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketInput.h"
#include "game/flight/SceneLookup.h"
#include "game/garage/DeskSlot.h"
#include "game/garage/SlotLootBox.h"
#include "game/garage/SlotVipLootBox.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/FuelTankController.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/HeatShieldController.h"
#include "game/rocket/RocketPart.h"
#include "game/rocket/RocketSlot.h"

using engine::Format;
using engine::Log;
using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

const SaveKey kIsMergeFinished("isMergeFinished");

// Boxes, Empty and the other states fail this test, so SaveToPrefs writes level 0 for them.
bool IsPartKind(RocketPartType t) {
    return t == RocketPartType::HeatShield || t == RocketPartType::FuelTank ||
           t == RocketPartType::Booster;
}

}  // namespace

DeskController* DeskController::Current() {
    auto* m = SceneLookup::Level();
    return m ? m->deskController : nullptr;
}

// ---- lifecycle -------------------------------------------------------------------------

void DeskController::OnEnable() {
    // Every handler is bound to this desk and collected in _subscriptions, so OnDisable can drop
    // them all with one Release.
    _subscriptions +=
        EventManager::OnAddPart.Subscribe(Bind<&DeskController::OnAddPartHandler>(this));
    _subscriptions += EventManager::OnAddPartRewarded.Subscribe(
        Bind<&DeskController::OnAddPartRewardedHandler>(this));
    _subscriptions += EventManager::OnAddPartVipLootBox.Subscribe(
        Bind<&DeskController::OnAddPartVipLootBoxHandler>(this));
    _subscriptions += EventManager::OnRocketModuleChanged.Subscribe(
        Bind<&DeskController::OnRocketModuleChangedHandler>(this));
    _subscriptions += EventManager::OnRocketSpawned.Subscribe(
        Bind<&DeskController::OnRocketSpawnedHandler>(this));
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&DeskController::OnLiftOffHandler>(this));
    _subscriptions += EventManager::OnShopPopupOpened.Subscribe(
        Bind<&DeskController::OnShopPopupOpenedHandler>(this));
}

void DeskController::OnDisable() {
    // Handlers go first, so no event can reach the desk while it is disabled; then the tweens
    // registered under it are stopped.
    _subscriptions.Release();
    engine::Tweens::Kill(this);
}

void DeskController::OnDestroy() {
    engine::Tweens::Kill(this);
}

void DeskController::Start() {
    // The boxes on the slots answer to this desk: an opened loot box spawns a random part into
    // its slot, and a VIP box names its slot when it is touched.
    const engine::Ref<DeskController> self(this);
    // The callback holds the desk through a Ref and checks it before use, because a box may finish
    // opening after the desk is gone. Null entries are skipped, but i still counts them, so
    // slotIndex matches the position in deskSlots.
    for (size_t i = 0; i < deskSlots.size(); ++i) {
        DeskSlot* slot = deskSlots[i];
        if (!slot) continue;
        if (slot->lootBox)
            slot->lootBox->onOpened = [self, slot] {
                if (DeskController* desk = self.get()) desk->AddPart(desk->IndexOf(slot), true);
            };
        if (slot->vipLootBox) slot->vipLootBox->slotIndex = static_cast<int>(i);
    }
    // Loading has to come before the delayed box checks, which pick free slots by the slot states
    // restored here.
    LoadFromPrefs();
    _spawnLevel = ModuleSpawnLevel();
    // OnShopPopupOpenedHandler puts the desk back at this position when the popup closes.
    originalLocalPos = transform()->localPosition();
    // Loot boxes are placed before VIP boxes, so when free slots are short the VIP boxes wait in
    // their counter.
    engine::Tweens::DelayedCall(1.f, [this] {
        CheckLootBoxCollected();
        CheckVIPCollected();
    })->SetLink(this);
}

// ---- properties ------------------------------------------------------------------------

int DeskController::ModuleSpawnLevel() const {
    // An out-of-range value is corrected for the caller only and the save stays as it is, so each
    // later read warns again. A saved 0, for example, is returned as 1.
    const int v = SaveManager::GetInt(SaveManager::ModuleSpawnLevel, 1);
    if (v < 1 || v > RocketPart::MaxLevel()) {
        const int safe = std::clamp(v, 1, RocketPart::MaxLevel());
        Log::Warn(Format("saved ModuleSpawnLevel %d outside 1..%d; %d used", v,
                         RocketPart::MaxLevel(), safe));
        return safe;
    }
    return v;
}

void DeskController::SetModuleSpawnLevel(int value) {
    // The cached level changes together with the save, so the next AddPart uses the new level
    // without reading the save again.
    _spawnLevel = std::min(RocketPart::MaxLevel(), value);
    SaveManager::SetInt(SaveManager::ModuleSpawnLevel, _spawnLevel);
}

// ---- spawning --------------------------------------------------------------------------

bool DeskController::CheckFreeSlot() const {
    // Only Empty counts as free: a slot with an unopened box is taken, and a null entry is never
    // free.
    return std::any_of(deskSlots.begin(), deskSlots.end(), [](const DeskSlot* s) {
        return s && s->slotState == RocketPartType::Empty;
    });
}

int DeskController::SelectFreeDeskSlot() const {
    // Uniform over the free slots: the same draw as retrying random slots until a free one
    // turns up, without the chance of looping on a full desk.
    std::vector<int> free;
    // The list holds slot indices, and the draw picks a position in that list. With slots 2, 5 and
    // 7 free, a draw of 1 gives slot 5.
    for (int i = 0; i < static_cast<int>(deskSlots.size()); ++i)
        if (deskSlots[i] && deskSlots[i]->slotState == RocketPartType::Empty) free.push_back(i);
    if (free.empty()) return -1;
    return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

RocketPartType DeskController::RandomKind() const {
    // Kinds that CheckAllModuleLevels has removed cannot be drawn here. Once the list is empty,
    // the draw falls back to the part objects of the first slot, and to Booster if that slot
    // offers none.
    if (!moduleTypes.empty())
        return moduleTypes[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(moduleTypes.size())))];
    if (!deskSlots.empty() && deskSlots[0] && !deskSlots[0]->Parts.empty()) {
        const auto& parts = deskSlots[0]->Parts;
        const RocketPart* p =
            parts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(parts.size())))];
        if (p) return p->rocketPartType;
    }
    return RocketPartType::Booster;
}

void DeskController::AddPart(int slotIndex, bool isRandom) {
    // A full desk ends the call before anything is spawned or saved, and before OnDeskPartSpawning
    // is raised. SelectFreeDeskSlot below also relies on this check, since it returns -1 on a full
    // desk.
    if (!CheckFreeSlot()) {
        EventManager::OnMessageSent.Raise("THERE IS NO FREE SLOT ON DESK", engine::Vec2(0, 0), 1.f);
        return;
    }
    EventManager::OnDeskPartSpawning.Raise();
    // Until isMergeFinished is 1 this overrides every request, including the kind named by a
    // rewarded video or a VIP box. After that, a non-random call keeps the spawnPart its handler
    // has set.
    if (SaveManager::GetInt(kIsMergeFinished, 0) != 1)
        spawnPart = SpawnPart::Booster;
    else if (isRandom)
        spawnPart = SpawnPart::Random;
    const RocketPartType randomKind = RandomKind();
    const int count = static_cast<int>(deskSlots.size());
    // With 9 slots the valid indices are 0 to 8, so 12 is logged and becomes -1. Negative values
    // pass through untouched, as each of them means a random free slot.
    if (slotIndex >= count) {
        Log::Warn(Format("AddPart: desk slot %d out of range 0..%d; a free slot used", slotIndex,
                         count - 1));
        slotIndex = -1;
    } else if (slotIndex >= 0 &&
               (!deskSlots[static_cast<size_t>(slotIndex)] ||
                deskSlots[static_cast<size_t>(slotIndex)]->slotState != RocketPartType::Empty)) {
        // A slot freed by an opening box can be filled by a drop before the box has finished
        // shaking; the new part then goes elsewhere instead of replacing that part.
        Log::Info(
            Format("AddPart: desk slot %d was filled meanwhile; a free slot used", slotIndex));
        slotIndex = -1;
    }
    if (slotIndex < 0) slotIndex = SelectFreeDeskSlot();
    // The random kind stands unless spawnPart names a fixed one; SpawnPart::Random reaches the
    // default case and keeps it.
    RocketPartType kind = randomKind;
    switch (spawnPart) {
        case SpawnPart::Booster:
            kind = RocketPartType::Booster;
            break;
        case SpawnPart::HeatShield:
            kind = RocketPartType::HeatShield;
            break;
        case SpawnPart::FuelTank:
            kind = RocketPartType::FuelTank;
            break;
        default:
            break;
    }
    // Initialize replaces whatever the slot held, which is why the index was checked for an Empty
    // state first. The level comes from _spawnLevel, which the rewarded handler raises for the
    // length of its call.
    deskSlots[static_cast<size_t>(slotIndex)]->Initialize(kind, _spawnLevel);
    GarageLinks::PlaySound("addpart");
    // Saved after Initialize, so the new part's kind and level are both in the save.
    SaveToPrefs();
}

void DeskController::OnAddPartHandler() {
    AddPart(-1, true);
}

// AddPart takes its kind and level from fields, so both are set before the call and put back after
// it, even when the desk was full. With a spawn level of 3 the part arrives at level 4, if the top
// level allows it, and the next bought part is level 3 again.
void DeskController::OnAddPartRewardedHandler(SpawnPart part) {
    spawnPart = part;
    _spawnLevel = std::min(RocketPart::MaxLevel(), ModuleSpawnLevel() + 1);
    AddPart(-1, false);
    spawnPart = SpawnPart::Random;
    _spawnLevel = ModuleSpawnLevel();
}

// Unlike the rewarded part, this one keeps the normal spawn level. If the named slot is no longer
// Empty, AddPart moves the part to another free slot.
void DeskController::OnAddPartVipLootBoxHandler(SpawnPart part, int slotIndex) {
    spawnPart = part;
    AddPart(slotIndex, false);
    spawnPart = SpawnPart::Random;
}

// ---- layout changes --------------------------------------------------------------------

void DeskController::OnRocketModuleChangedHandler() {
    SaveToPrefs();
    CheckAllModuleLevelsDelayed();
}

void DeskController::OnRocketSpawnedHandler(RocketController* rocketController) {
    // From here on CheckAllModuleLevels reads the part levels from this controller instead of
    // searching the scene for mounts.
    _rocketController = rocketController;
    CheckAllModuleLevelsDelayed();
}

void DeskController::CheckAllModuleLevelsDelayed() {
    // Linked to the desk because the callback uses this. Each call schedules its own check, which
    // does no harm, as repeating the check on the same levels gives the same list.
    engine::Tweens::DelayedCall(0.1f, [this] { CheckAllModuleLevels(); })->SetLink(this);
}

void DeskController::CheckAllModuleLevels() {
    auto* m = InstanceManager::Managers::instance;
    // Without a live RocketInput the cap comes from the save, with 2 as default. A part at or
    // above the cap cannot improve: under cap 2, level 1 still can and level 2 cannot.
    const int cap = m && m->rocketInput ? m->rocketInput->MergeLevel()
                                        : SaveManager::GetInt(SaveManager::MergeLevel, 2);
    // The rocket's parts: from its flight controller once it has been spawned, else from the
    // mounts standing in the scene.
    int heatShield = -1, fuelTank = -1;
    std::vector<int> boosters;
    // A heat shield or fuel tank missing from the controller stays at -1, below any positive cap,
    // so its kind is not dropped.
    if (_rocketController) {
        if (_rocketController->heatShield) heatShield = _rocketController->heatShield->Level();
        if (_rocketController->fuelTank) fuelTank = _rocketController->fuelTank->Level();
        for (const auto* list :
             {&_rocketController->leftBoosters, &_rocketController->rightBoosters,
              &_rocketController->midBoosters})
            for (const BoosterController* b : *list)
                if (b) boosters.push_back(b->Level());
    } else {
        const auto mounts = engine::Engine::Current().FindObjectsOfType<RocketSlot>();
        // Leaving here keeps moduleTypes unchanged; going on with an empty booster list would drop
        // Booster.
        if (mounts.empty()) return;  // no rocket in the scene yet
        for (const RocketSlot* mount : mounts) {
            // An empty mount counts as level 0, so its kind stays in the draw and can still fill
            // it. Mounts other than the heat shield's and the fuel tank's are counted as boosters.
            const int level = mount->slotPart ? mount->slotPart->Level() : 0;
            if (mount->slotPosition == RocketSlot::SlotPosition::HeatShield)
                heatShield = level;
            else if (mount->slotPosition == RocketSlot::SlotPosition::FuelTank)
                fuelTank = level;
            else
                boosters.push_back(level);
        }
    }
    auto drop = [this](RocketPartType kind) {
        moduleTypes.erase(std::remove(moduleTypes.begin(), moduleTypes.end(), kind),
                          moduleTypes.end());
    };
    if (heatShield >= cap) drop(RocketPartType::HeatShield);
    if (fuelTank >= cap) drop(RocketPartType::FuelTank);
    // One booster below the cap is enough to keep the kind. With cap 3, levels 3, 3, 2 keep it and
    // 3, 3, 3 drop it; having no boosters drops it too.
    const bool boosterBelowCap =
        std::any_of(boosters.begin(), boosters.end(), [cap](int level) { return level < cap; });
    // Booster is added back only when absent, since a second entry would double its chance in
    // RandomKind.
    if (!boosterBelowCap)
        drop(RocketPartType::Booster);
    else if (std::find(moduleTypes.begin(), moduleTypes.end(), RocketPartType::Booster) ==
             moduleTypes.end())
        moduleTypes.push_back(RocketPartType::Booster);
}

void DeskController::OnLiftOffHandler() {
    // Once detached, the desk is no longer carried along by its former parent's movement.
    transform()->SetParent(nullptr, true);
}

void DeskController::OnShopPopupOpenedHandler(bool isActive) {
    // The desk is moved rather than deactivated, so it stays enabled and keeps handling events
    // while the popup is open.
    transform()->SetLocalPosition(isActive ? awayPosition : originalLocalPos);
}

// The -1 for an unknown slot is also what AddPart takes as a request for a random free slot.
int DeskController::IndexOf(const DeskSlot* slot) const {
    auto it = std::find(deskSlots.begin(), deskSlots.end(), slot);
    return it == deskSlots.end() ? -1 : static_cast<int>(it - deskSlots.begin());
}

// ---- save and load ---------------------------------------------------------------------

void DeskController::SaveToPrefs() {
    // The slot's index is part of its save keys, so the order of deskSlots has to stay the same
    // between saving and loading. A fuel tank of level 4 in slot 3 is stored as SlotLevel3 = 4,
    // with its kind in SlotType3.
    for (int i = 0; i < static_cast<int>(deskSlots.size()); ++i) {
        const DeskSlot* s = deskSlots[static_cast<size_t>(i)];
        if (!s) continue;
        const bool holdsPart = IsPartKind(s->slotState);
        // A box still shaking open keeps its place in the save until its part lands, so a save
        // in between never holds neither the box nor the part.
        const bool opening = s->slotState == RocketPartType::Empty && s->lootBox &&
                             s->lootBox->gameObject()->activeSelf();
        SaveManager::SetInt(SaveManager::SlotLevel + i,
                            holdsPart && s->slotPart ? s->slotPart->Level() : 0);
        SaveManager::SetInt(SaveManager::SlotType + i,
                            static_cast<int>(opening ? RocketPartType::LootBox : s->slotState));
    }
}

void DeskController::LoadFromPrefs() {
    for (int i = 0; i < static_cast<int>(deskSlots.size()); ++i) {
        DeskSlot* s = deskSlots[static_cast<size_t>(i)];
        if (!s) continue;
        // The raw number is kept beside the enum so the range check and the warning work on
        // exactly what was saved.
        const int raw = SaveManager::GetInt(SaveManager::SlotType + i, 0);
        auto state = static_cast<RocketPartType>(raw);
        if (raw < 0 || raw > static_cast<int>(RocketPartType::VipLootBox) ||
            state == RocketPartType::Sell) {
            // Only the sell slot is ever Sell; a desk slot in that state would swallow drops.
            Log::Warn(
                Format("saved SlotType%d is %d, which no desk slot holds; slot %d loaded "
                       "as Empty",
                       i, raw, i));
            state = RocketPartType::Empty;
        }
        if (state == RocketPartType::Star) state = RocketPartType::Empty;
        // Initialize hides the parts but also sets slotState to Empty, so the box state must be
        // assigned after it. A box that was saved while opening comes back here as an unopened
        // one.
        if (state == RocketPartType::VipLootBox || state == RocketPartType::LootBox) {
            s->Initialize(RocketPartType::Empty, 0);
            s->slotPart = nullptr;
            if (state == RocketPartType::VipLootBox) {
                s->slotState = state;
                if (s->vipLootBox) s->vipLootBox->gameObject()->SetActive(true);
            } else {
                s->slotState = state;
                if (s->lootBox) s->lootBox->gameObject()->SetActive(true);
            }
            continue;
        }
        // Initialize stores whatever GetRocketPart returns for Empty, so slotPart is cleared
        // explicitly afterwards.
        if (state == RocketPartType::Empty) {
            s->Initialize(RocketPartType::Empty, 0);
            s->slotPart = nullptr;
            continue;
        }
        int level = SaveManager::GetInt(SaveManager::SlotLevel + i, 0);
        if (level == 0) continue;  // the slot keeps what the scene holds
        if (level < 0) {
            Log::Warn(
                Format("saved SlotLevel%d is %d, below 1; slot %d loaded as Empty", i, level, i));
            s->Initialize(RocketPartType::Empty, 0);
            s->slotPart = nullptr;
            continue;
        }
        // A level that is too high is lowered and the part kept, whereas a negative level empties
        // the slot. The save keeps the old number until the next SaveToPrefs.
        if (level > RocketPart::MaxLevel()) {
            Log::Warn(Format("saved SlotLevel%d is %d, above %d; level %d used", i, level,
                             RocketPart::MaxLevel(), RocketPart::MaxLevel()));
            level = RocketPart::MaxLevel();
        }
        s->Initialize(state, level);
    }
}

// ---- collected boxes -------------------------------------------------------------------

int DeskController::SavedCounter(const char* key) {
    const SaveKey k(key);
    const int n = SaveManager::GetInt(k, 0);
    if (n < 0) {
        // Collecting adds to the stored count, so a negative count would swallow later boxes.
        Log::Warn(Format("saved %s is %d, below 0; reset to 0", key, n));
        SaveManager::SetInt(k, 0);
        return 0;
    }
    return n;
}

void DeskController::CheckLootBoxCollected() {
    int n = SavedCounter("loot_box_collected");
    // The loop below places a box before it checks again, so it may only start with a box to place
    // and a free slot.
    if (n <= 0 || !CheckFreeSlot()) return;
    while (true) {
        // A free slot is certain here, from the check before the loop or the one at the end of the
        // previous pass.
        deskSlots[static_cast<size_t>(SelectFreeDeskSlot())]->LootBoxSpawn();
        SaveToPrefs();
        // The slot is saved before the counter drops, so the box is never missing from both. With
        // 3 boxes and 2 free slots the counter goes to 2, then 1, and the last box waits for a
        // later check.
        SaveManager::SetInt(SaveManager::loot_box_collected, n - 1);
        SaveToPrefs();
        if (n < 2 || !CheckFreeSlot()) break;
        --n;
    }
    // Raised once after the whole batch, and not at all when no box was placed.
    EventManager::OnLootBoxesPlaced.Raise();
}

void DeskController::CheckVIPCollected() {
    int n = SavedCounter("vip_collected");
    // Both conditions are tested before each box, so a full desk leaves the remaining count saved.
    // As with loot boxes, the slot is saved before its counter is lowered.
    while (n > 0 && CheckFreeSlot()) {
        deskSlots[static_cast<size_t>(SelectFreeDeskSlot())]->VipLootBoxSpawn();
        SaveToPrefs();
        --n;
        SaveManager::SetInt(SaveManager::vip_collected, n);
        SaveToPrefs();
    }
}
