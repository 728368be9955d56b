/*
 * Fills the stats panel from the rocket catalogue and folds it in and out by scale. ShowStats is
 * the common path: opening the panel calls it for the rocket in use, and a tap in the gallery
 * calls it through OnRocketItemClicked. It passes each figure with its catalogue maximum to
 * SetStat, which draws one label and bar. The unlock warning only animates the level area and
 * leaves the figures as they are.
 */
#include "game/economy/RocketStatsController.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/Strings.h"
#include "game/flight/RocketManager.h"
#include "game/rocket/RocketsData.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void RocketStatsController::OnEnable() {
    _subscriptions += EventManager::OnRocketItemClicked.Subscribe(
        Bind<&RocketStatsController::OnRocketItemClickedHandler>(this));
    _subscriptions += EventManager::OnRocketStatsUnlockLevelWarning.Subscribe(
        Bind<&RocketStatsController::OnRocketStatsUnlockLevelWarningHandler>(this));
}

void RocketStatsController::OnDisable() {
    _subscriptions.Release();
}

// The gallery raises no click event when the shop centres it from code, so the panel has to be
// filled here. Without a rocket manager it shows rocket 0.
void RocketStatsController::ShowRocketStats() {
    if (buttonsCanvas) buttonsCanvas->SetEnabled(false);
    if (openStatsTween) openStatsTween->Kill();
    if (statsView) openStatsTween = engine::DOScale(statsView->transform(), 1.f, 0.5f);
    auto* m = InstanceManager::Managers::instance;
    ShowStats(m && m->rocketManager ? m->rocketManager->CurrentRocketIndex() : 0);
}

void RocketStatsController::HideRocketStats() {
    if (buttonsCanvas) buttonsCanvas->SetEnabled(true);
    // Opening and folding share one tween handle; killing the earlier tween keeps the two from
    // pulling the scale in opposite directions when the player switches quickly.
    if (openStatsTween) openStatsTween->Kill();
    if (statsView) openStatsTween = engine::DOScale(statsView->transform(), 0.f, 0.5f);
}

void RocketStatsController::OnRocketItemClickedHandler(int index) {
    ShowStats(index);
}

// Draws one stat; a missing label or bar is skipped on its own. An unlocked rocket with 30 out of
// a maximum of 120 gets the text 30 and a quarter-full bar, and a value above the maximum stops at
// full. A maximum of 0 or less gives a full bar instead of a division by zero.
void RocketStatsController::SetStat(engine::Text* label, engine::Image* fill, bool unlocked,
                                    int value, int maximum, const engine::Color& color) {
    if (label) {
        _builder.clear();
        _builder += unlocked ? std::to_string(value) : std::string("?");
        label->text = _builder;
    }
    if (!fill) return;
    if (unlocked) {
        fill->SetFillAmount(
            maximum > 0
                ? std::clamp(static_cast<float>(value) / static_cast<float>(maximum), 0.f, 1.f)
                : 1.f);
        fill->color = color;
    } else {
        fill->SetFillAmount(1);
        fill->color = lockedFillColor;
    }
}

void RocketStatsController::ShowStats(int index) {
    if (!_data || index < 0 || index >= _data->Count()) return;
    const RocketData& r = _data->data[static_cast<size_t>(index)];
    if (nameText) nameText->text = Strings::Get(r.RocketName());
    // This is the stored unlock flag, not ownership, so the figures of an unlocked rocket can be
    // seen before it is bought.
    const bool unlocked = r.IsUnlocked();
    SetStat(speedText, speedSlider, unlocked, r.Speed(), _data->MaxSpeedValue(), speedFillColor);
    SetStat(handlingText, handlingSlider, unlocked, r.Handling(), _data->MaxHandlingValue(),
            handlingFillColor);
    SetStat(shieldText, shieldSlider, unlocked, r.Shield(), _data->MaxShieldValue(),
            shieldFillColor);
    SetStat(slotsText, slotsSlider, unlocked, r.SlotCount(), _data->MaxSlotCount(), slotsFillColor);
    if (rocketUnclokLevelText)
        rocketUnclokLevelText->text = Strings::Format("level.n", {std::to_string(r.UnlockLevel())});
}

void RocketStatsController::OnRocketStatsUnlockLevelWarningHandler() {
    if (!unlockArea) return;
    // A punch swings around the scale it starts from, so the area goes back to 1 first; otherwise
    // a warning during the previous shake would start from a scale in mid-swing.
    unlockArea->transform()->SetLocalScale(engine::Vec3(1));
    if (warningTween) warningTween->Kill();
    // The callback keeps a copy of the label pointer and needs nothing else from this controller.
    engine::Text* label = rocketUnclokLevelText;
    if (label) label->color = engine::Color{1, 0.2f, 0.2f, 1};
    warningTween = engine::DOPunchScale(unlockArea->transform(), engine::Vec3(0.3f), 0.7f, 10, 1)
                       ->OnComplete([label] {
                           if (label) label->color = engine::Color::White();
                       });
}
