#pragma once
// The desk: spawns bought, rewarded and loot-box parts into free slots, places the boxes
// collected in flight, keeps random spawns to kinds that can still improve the rocket, and
// saves and restores every slot ("SlotType" + i, "SlotLevel" + i).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/core/SpawnPart.h"
#include "game/core/Subscriptions.h"
#include "game/rocket/RocketPartType.h"

class DeskSlot;
class RocketController;

class DeskController : public engine::Component {
public:
    std::vector<DeskSlot*> deskSlots;
    std::vector<RocketPartType> moduleTypes{RocketPartType::HeatShield, RocketPartType::FuelTank,
                                            RocketPartType::Booster};
    RocketController* _rocketController = nullptr;
    SpawnPart spawnPart = SpawnPart::Random;
    int _spawnLevel = 1;
    engine::Vec3 originalLocalPos{0, 0, 0};
    engine::Vec3 awayPosition{0, -5000, 0};

    /// Level of bought parts: the saved "ModuleSpawnLevel" (default 1; kept within 1 and the top
    /// level).
    int ModuleSpawnLevel() const;
    /// Stores min(top level, value) as the level of bought parts.
    void SetModuleSpawnLevel(int value);

    /// Spawns one part into desk slot `slotIndex` (-1: a random free slot).
    void AddPart(int slotIndex, bool isRandom);
    /// Whether some desk slot is free.
    bool CheckFreeSlot() const;
    /// Writes every desk slot's state and level.
    void SaveToPrefs();
    /// Restores every desk slot from the save.
    void LoadFromPrefs();
    /// Puts loot boxes collected in flight onto free slots.
    void CheckLootBoxCollected();
    /// Puts VIP boxes collected in flight onto free slots.
    void CheckVIPCollected();
    /// Drops the part kinds the rocket can no longer use from random spawns.
    void CheckAllModuleLevels();
    /// Index of a desk slot in deskSlots, -1 when it is none of them.
    int IndexOf(const DeskSlot* slot) const;
    /// The scene's desk (through the instance locator), or null.
    static DeskController* Current();

    // Event handlers, subscribed while enabled: buy, rewarded and VIP spawns, layout changes,
    // the rocket's spawn, lift-off (the desk stays behind) and the shop popup (desk moves away).
    void OnAddPartHandler();
    void OnAddPartRewardedHandler(SpawnPart part);
    void OnAddPartVipLootBoxHandler(SpawnPart part, int slotIndex);
    void OnRocketModuleChangedHandler();
    void OnRocketSpawnedHandler(RocketController* rocketController);
    void OnLiftOffHandler();
    void OnShopPopupOpenedHandler(bool isActive);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int SelectFreeDeskSlot() const;
    RocketPartType RandomKind() const;
    void CheckAllModuleLevelsDelayed();
    static int SavedCounter(const char* key);
    Orrinth::Core::Subscriptions _subscriptions;
};
