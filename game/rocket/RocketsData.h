#pragma once
// The rocket catalogue: per rocket its template, where it stands on the launch pad, its price,
// the level that unlocks it, the shop's pictures and stats, and its stored flags (unlocked,
// owned, new). The remote price factor is copied into every record a second after the asset is
// enabled, so prices from the third rocket on follow the remote configuration.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Lifetime.h"
#include "engine/Math.h"

class RemoteFloatSO;

struct RocketData {
    int index = 0;
    int unlockLevel = 0;
    int64_t rocketCost = 0;
    /// The white (locked) picture, a sprite id.
    std::string inactiveSprite;
    /// The coloured picture, a sprite id.
    std::string activeSprite;
    /// Builds the rocket body (its root carries the RocketController).
    engine::Prefab rocket;
    /// Last values written through the stored-flag properties.
    mutable bool isEquipped = false, isNew = false, isUnlocked = false;
    /// Where the launch pad stands for this rocket.
    engine::Vec3 spacePortPos{0, 0, 0};
    engine::Vec3 cameraOffset{0, 0, 0};
    int slotCount = 0;
    int speed = 0, handling = 0, shield = 0;
    std::string rocketName;
    /// Copy of the remote price factor; set in the catalogue, refreshed from the remote value
    /// a second after the asset is enabled (a cached copy, hence mutable).
    mutable float _rocketsCostMultiplier = 0;
    /// Id of the rocket's template (the content builds `rocket` from it).
    std::string templateId;

    int Index() const { return index; }
    int UnlockLevel() const { return unlockLevel; }
    /// The price: the base for the first two rockets, from the third on the base times the
    /// remote factor rounded to the nearest integer, halves to even.
    int64_t RocketCost() const;
    const std::string& InactiveSprite() const { return inactiveSprite; }
    const std::string& ActiveSprite() const { return activeSprite; }
    const engine::Prefab& Rocket() const { return rocket; }
    engine::Vec3 SpacePortPos() const { return spacePortPos; }
    engine::Vec3 CameraOffset() const { return cameraOffset; }
    int SlotCount() const { return slotCount; }
    int Speed() const { return speed; }
    int Handling() const { return handling; }
    int Shield() const { return shield; }
    const std::string& RocketName() const { return rocketName; }
    float RocketsCostMultiplier() const { return _rocketsCostMultiplier; }

    /// Stored "is_rocket_unlocked_<index>" is 1 (absent: false).
    bool IsUnlocked() const;
    void SetIsUnlocked(bool value) const;
    /// Owned: stored "is_rocket_equipped_<index>" is 1 (absent: true for rocket 0 only).
    bool IsEquipped() const;
    void SetIsEquipped(bool value) const;
    /// Stored "is_rocket_new_<index>" is 1 (absent: false).
    bool IsNew() const;
    void SetIsNew(bool value) const;
};

class RocketsData {
public:
    std::vector<RocketData> data;
    /// Full-bar values of the shop's stats panel.
    int maxSlotCount = 13, maxSpeedValue = 10, maxHandlingValue = 10, maxShieldValue = 10;
    /// The remote price factor (null: the records keep their stored copy).
    RemoteFloatSO* rocketsCostMultiplier = nullptr;

    int Count() const { return static_cast<int>(data.size()); }
    const std::vector<RocketData>& Data() const { return data; }
    int MaxSlotCount() const { return maxSlotCount; }
    int MaxSpeedValue() const { return maxSpeedValue; }
    int MaxHandlingValue() const { return maxHandlingValue; }
    int MaxShieldValue() const { return maxShieldValue; }
    /// The rocket at `index`; an index outside the catalogue (a damaged save) is logged and
    /// rocket 0 is used. Null for an empty catalogue.
    const RocketData* At(int index) const;
    /// Schedules, 1 s later on unscaled time, the copy of the remote factor into every record;
    /// the call dies with `link` (the scene object that enabled the asset).
    void OnEnable(const engine::Lifetime* link) const;
    /// Copies the remote factor into every record now.
    void CopyRemoteMultiplier() const;
};
