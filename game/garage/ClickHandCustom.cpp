/*
 * Plays one hand animation at a time. Each start method calls Begin, which stops the running
 * animation, places the hand and sets the new run flag; then it starts the loop coroutine and
 * shows the canvas. The canvas must come after Begin, because StopAllRoutines hides it. The loops
 * read their flags, so a flag must be set before its loop starts.
 */
#include "game/garage/ClickHandCustom.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Tweens.h"
#include "game/core/Managers.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"

using engine::Ease;
using engine::LoopType;
using engine::Routine;
using engine::Tweens;
using engine::Vec2;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;

namespace {
// How far the sweep goes to each side, and how far above the hold the release hand points.
constexpr float kSwerveReach = 200.f;
constexpr float kReleaseLift = 200.f;
}  // namespace

void ClickHandCustom::SetPosition(Vec2 position) {
    if (rectTransform) rectTransform->SetAnchoredPosition(position);
}

void ClickHandCustom::SetPressed(bool pressed) {
    if (Pressed) Pressed->SetActive(pressed);
    if (Released) Released->SetActive(!pressed);
}

void ClickHandCustom::CanvasEnable(bool isEnable) {
    if (canvas) canvas->SetEnabled(isEnable);
}

// Besides returning a position, this stores the found slot in slotIndex, which later calls fall
// back on when no slot matches.
Vec2 ClickHandCustom::SlotPosition(RocketPartType state) {
    auto* m = InstanceManager::Managers::instance;
    if (m && m->deskController) {
        const auto& slots = m->deskController->deskSlots;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] && slots[i]->slotState == state) {
                slotIndex = static_cast<int>(i);
                break;
            }
        }
    }
    // The desk may have more slots than there are hand positions: slot 5 with only four positions
    // leaves the hand where it is.
    if (slotIndex < 0 || slotIndex >= static_cast<int>(slotHandPosition.size()))
        return rectTransform ? rectTransform->anchoredPosition() : Vec2(0, 0);
    return slotHandPosition[static_cast<size_t>(slotIndex)];
}

// The flag is set last because StopAllRoutines clears all of them, this one included; set earlier,
// the loop would end before its first tap.
void ClickHandCustom::Begin(Vec2 position, bool* flag) {
    StopAllRoutines();
    SetPosition(position);
    *flag = true;
}

// Takes the flag by pointer so the loop sees it being cleared. It is tested once per round, and
// with 0.3 and 1 a round lasts 1.3 seconds.
Routine ClickHandCustom::ClickLoop(bool* flag, Vec2 position, float pressed, float released) {
    while (*flag) {
        SetPosition(position);
        SetPressed(true);
        co_await WaitForSecondsRealtime{pressed};
        SetPressed(false);
        co_await WaitForSecondsRealtime{released};
    }
}

// Starts with the open hand, unlike the tapping loops, and never moves it: the position set by
// Begin holds throughout.
Routine ClickHandCustom::ReleaseLoop() {
    while (isReleaseForCooldown) {
        SetPressed(false);
        co_await WaitForSecondsRealtime{1.f};
        SetPressed(true);
        co_await WaitForSecondsRealtime{0.2f};
    }
}

Routine ClickHandCustom::LootBoxLoop() {
    while (isLootBoxClick) {
        // Looked up again each round, so the hand follows when the first loot box is in another
        // slot.
        SetPosition(SlotPosition(RocketPartType::LootBox));
        SetPressed(true);
        co_await WaitForSecondsRealtime{0.3f};
        SetPressed(false);
        co_await WaitForSecondsRealtime{1.f};
    }
}

Routine ClickHandCustom::DragDropLoop() {
    while (isDragDrop) {
        // Puts the hand back over the desk booster, so each round drags from the desk and not from
        // the rocket.
        SetPosition(SlotPosition(RocketPartType::Booster));
        SetPressed(true);
        co_await WaitForSecondsRealtime{0.3f};
        // This local lives in the coroutine and the tween writes to it by reference.
        // StopAllRoutines therefore kills the tween before it stops the coroutine.
        bool moved = false;
        if (rectTransform) {
            engine::RectTransform* rt = rectTransform;
            Tweens::To<Vec2>([rt] { return rt->anchoredPosition(); },
                             [rt](Vec2 v) { rt->SetAnchoredPosition(v); }, rocketBosterPosition,
                             1.f)
                ->SetUpdate(true)
                ->OnComplete([&moved] { moved = true; })
                ->SetLink(this);
            // Holds the pressed image until the move ends; without a rectTransform the hand just
            // presses and lifts in place.
            co_await WaitUntil{[&moved] { return moved; }};
        }
        SetPressed(false);
        co_await WaitForSecondsRealtime{0.3f};
    }
}

// Only swaps the images, in a 1.3 second rhythm; the sideways movement comes from swerveTween,
// which runs independently.
Routine ClickHandCustom::SwerveLoop() {
    while (isSwerve) {
        SetPressed(false);
        co_await WaitForSecondsRealtime{0.3f};
        SetPressed(true);
        co_await WaitForSecondsRealtime{1.f};
    }
    // Ends the endless sweep when the loop itself sees the cleared flag.
    if (swerveTween) swerveTween->Kill();
    swerveTween.reset();
}

void ClickHandCustom::StartBuyClick() {
    Begin(buyButtonPositon, &isBuyClick);
    buyClickLoop = StartCoroutine(ClickLoop(&isBuyClick, buyButtonPositon, 0.3f, 1.f));
    CanvasEnable(true);
}

void ClickHandCustom::StartGoClick() {
    Begin(goButtonPositon, &isGoClick);
    goClickLoop = StartCoroutine(ClickLoop(&isGoClick, goButtonPositon, 0.3f, 1.f));
    CanvasEnable(true);
}

void ClickHandCustom::StartOpenUpgradePanel() {
    Begin(upgradeButtonPositon, &isOpenUpgradePanel);
    openUpgradePanelLoop =
        StartCoroutine(ClickLoop(&isOpenUpgradePanel, upgradeButtonPositon, 0.3f, 1.f));
    CanvasEnable(true);
}

void ClickHandCustom::StarIncomeUpgradeClick() {
    Begin(incomePosition, &isIncomeUpgradeClick);
    incomeUpgradeClickLoop =
        StartCoroutine(ClickLoop(&isIncomeUpgradeClick, incomePosition, 0.3f, 1.f));
    CanvasEnable(true);
}

void ClickHandCustom::StartHoldForSpeedRoutine() {
    Begin(holdForSpeedPositon, &isHoldForSpeed);
    // Press and lift times are swapped against the taps: 1 second down, 0.3 up.
    holdForSpeedLoop = StartCoroutine(ClickLoop(&isHoldForSpeed, holdForSpeedPositon, 1.f, 0.3f));
    CanvasEnable(true);
}

void ClickHandCustom::StartReleaseForCooldownRoutine() {
    Begin(holdForSpeedPositon + Vec2(0, kReleaseLift), &isReleaseForCooldown);
    releaseForCooldownLoop = StartCoroutine(ReleaseLoop());
    CanvasEnable(true);
}

void ClickHandCustom::StartLootBoxClick() {
    // The position is worked out before Begin stops the old animation, so with no known slot
    // position the hand stays where that animation had it.
    Begin(SlotPosition(RocketPartType::LootBox), &isLootBoxClick);
    lootBoxClickLoop = StartCoroutine(LootBoxLoop());
    CanvasEnable(true);
}

void ClickHandCustom::StartDragDrop() {
    Begin(SlotPosition(RocketPartType::Booster), &isDragDrop);
    dragDropLoop = StartCoroutine(DragDropLoop());
    CanvasEnable(true);
}

void ClickHandCustom::StartSwerve() {
    const Vec2 left = swervePositon - Vec2(kSwerveReach, 0);
    const Vec2 right = swervePositon + Vec2(kSwerveReach, 0);
    // The hand must stand at the left end before the tween is made, as the tween starts from its
    // current position. With swervePositon at x 0 it runs from -200 to 200 and back, one second
    // each way.
    Begin(left, &isSwerve);
    if (swerveArrow) swerveArrow->SetActive(true);
    if (rectTransform) {
        engine::RectTransform* rt = rectTransform;
        swerveTween = Tweens::To<Vec2>([rt] { return rt->anchoredPosition(); },
                                       [rt](Vec2 v) { rt->SetAnchoredPosition(v); }, right, 1.f)
                          ->SetEase(Ease::InOutSine)
                          ->SetLoops(-1, LoopType::Yoyo)
                          ->SetUpdate(true)
                          ->SetLink(this);
    }
    swerveLoop = StartCoroutine(SwerveLoop());
    CanvasEnable(true);
}

void ClickHandCustom::StopAllRoutines() {
    isBuyClick = isDragDrop = isGoClick = isOpenUpgradePanel = isIncomeUpgradeClick = isSwerve =
        isHoldForSpeed = isReleaseForCooldown = isLootBoxClick = false;
    if (swerveArrow) swerveArrow->SetActive(false);
    // The sweep loops without end, so it has to be killed explicitly; the emptied handle keeps
    // later calls from killing it again.
    if (swerveTween) swerveTween->Kill();
    swerveTween.reset();
    // The drag's move tween belongs to this hand too; a stopped drag must not finish its move.
    Tweens::Kill(this);
    for (engine::RoutineHandle* h :
         {&buyClickLoop, &dragDropLoop, &goClickLoop, &openUpgradePanelLoop,
          &incomeUpgradeClickLoop, &swerveLoop, &holdForSpeedLoop, &releaseForCooldownLoop,
          &lootBoxClickLoop}) {
        // Handles are emptied once stopped, so a second call finds no coroutine left to stop.
        if (*h) StopCoroutine(*h);
        *h = {};
    }
    CanvasEnable(false);
}

// Ends the tweens only; the run flags and loop handles are reset by StopAllRoutines.
void ClickHandCustom::OnDisable() {
    if (swerveTween) swerveTween->Kill();
    swerveTween.reset();
    Tweens::Kill(this);
}
