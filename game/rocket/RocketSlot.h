#pragma once
// A mount on the rocket. It keeps the kind it accepts; only its part's level changes. The
// level is saved under the mount's name ("Center", "FuelTank", "BoosterEleven", ...).
#include <string>

#include "engine/Canvas.h"
#include "game/core/Subscriptions.h"
#include "game/rocket/Slot.h"

class RocketSlot : public Slot {
public:
    enum class SlotPosition : int {
        Center = 0,
        BottomLeft = 1,
        MiddleLeft1 = 2,
        MiddleLeft2 = 3,
        TopLeft = 4,
        BottomRight = 5,
        MiddleRight1 = 6,
        MiddleRight2 = 7,
        TopRight = 8,
        FuelTank = 9,
        HeatShield = 10,
        BoosterTen = 11,
        BoosterEleven = 12,
    };

    engine::Canvas* levelCanvas = nullptr;
    SlotPosition slotPosition = SlotPosition::Center;
    bool isSlotLoadedFromPrefs = false;

    bool IsRocketMount() const override { return true; }

    /// The save key of a mount: its enumerator name (the number for a value outside it).
    static std::string SlotPositionName(SlotPosition position);

    /// Shows the mount's part at `level`; the slot's state is not changed.
    void Initialize(RocketPartType rocketPartType, int level) override;
    /// Applies the saved level of this mount and raises OnRocketPartLoad.
    void LoadFromPrefs();
    /// Writes the level of this mount's part.
    void SaveToPrefs();

    void OnLiftOffHandler();
    void OnRocketModuleChangedHandler();
    void OnShowRocketPartLevelHandler();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
