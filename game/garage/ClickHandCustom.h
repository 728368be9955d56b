#pragma once
// The tutorial's pointing hand on the overlay: it taps, drags or sweeps over the control the
// current step asks for. Each animation is a loop of real-time waits (the flight may slow the
// game's clock), repeated while its run flag is set.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "game/rocket/RocketPartType.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

class ClickHandCustom : public engine::Component {
public:
    engine::GameObject* Released = nullptr;
    engine::GameObject* Pressed = nullptr;
    engine::GameObject* swerveArrow = nullptr;
    engine::RectTransform* rectTransform = nullptr;
    engine::Canvas* canvas = nullptr;
    int slotIndex = 0;
    /// The hand's anchored position over each desk slot, in the desk's order.
    std::vector<engine::Vec2> slotHandPosition;
    engine::Vec2 rocketBosterPosition{0, 0};
    engine::Vec2 buyButtonPositon{0, 0};
    engine::Vec2 goButtonPositon{0, 0};
    engine::Vec2 upgradeButtonPositon{0, 0};
    engine::Vec2 holdForSpeedPositon{0, 0};
    engine::Vec2 swervePositon{0, 0};
    engine::Vec2 incomePosition{0, 0};

    bool isBuyClick = false, isDragDrop = false, isGoClick = false, isOpenUpgradePanel = false,
         isIncomeUpgradeClick = false, isSwerve = false, isHoldForSpeed = false,
         isReleaseForCooldown = false, isLootBoxClick = false;
    engine::RoutineHandle buyClickLoop, dragDropLoop, goClickLoop, openUpgradePanelLoop,
        incomeUpgradeClickLoop, swerveLoop, holdForSpeedLoop, releaseForCooldownLoop,
        lootBoxClickLoop;
    engine::TweenHandle swerveTween;

    /// Taps on the buy button.
    void StartBuyClick();
    /// Drags from the first desk booster to the rocket's booster mount.
    void StartDragDrop();
    /// Taps on the lift-off button.
    void StartGoClick();
    /// Taps on the upgrade panel's open button.
    void StartOpenUpgradePanel();
    /// Taps on the income upgrade of the upgrade panel.
    void StarIncomeUpgradeClick();
    /// Sweeps sideways under the steering arrow.
    void StartSwerve();
    /// Holds the screen down (long press, short lift).
    void StartHoldForSpeedRoutine();
    /// Lets the screen go (long lift, short press), a little higher than the hold.
    void StartReleaseForCooldownRoutine();
    /// Taps on the first desk loot box.
    void StartLootBoxClick();
    /// Clears every run flag, hides the arrow, kills the sweep, stops the loops, hides the hand.
    void StopAllRoutines();
    /// Shows or hides the hand's canvas.
    void CanvasEnable(bool isEnable);

    /// The hand's position over the first desk slot holding `state`; with none, `slotIndex`
    /// keeps the slot found last.
    engine::Vec2 SlotPosition(RocketPartType state);
    /// Shows the pressed hand (true) or the released one (false).
    void SetPressed(bool pressed);

    void OnDisable() override;

private:
    engine::Routine ClickLoop(bool* flag, engine::Vec2 position, float pressed, float released);
    engine::Routine LootBoxLoop();
    engine::Routine DragDropLoop();
    engine::Routine SwerveLoop();
    engine::Routine ReleaseLoop();
    void Begin(engine::Vec2 position, bool* flag);
    void SetPosition(engine::Vec2 position);
};
