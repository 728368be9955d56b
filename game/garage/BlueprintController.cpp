/*
 * Runs one upgrade card: it loads a star record, adds stars, turns a full bar into a new level and
 * shows the result. Awake loads the record and paints it at once. Upgrade changes and saves the
 * record first, then RefreshInfo starts FillRoutine to animate towards it, so the stored data
 * never waits for the animation. isBusy stays true until the fill and any level-up animation end.
 * Separately, SetHighlight picks a target scale and CustomUpdate eases the card towards it.
 */
#include "game/garage/BlueprintController.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/core/RemoteVariable.h"
#include "game/core/SaveManager.h"
#include "game/core/Strings.h"
#include "game/garage/BlueprintEconomySO.h"
#include "game/rocket/GarageLinks.h"

using engine::Vec3;
using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;

namespace {

// ceiling(factor x value), kept within the record's range (a long game must not overflow).
int GrowCeil(float factor, int value) {
    // A factor of 1.5 and a value of 5 give 7.5, which becomes 8.
    const double grown = std::ceil(static_cast<double>(factor * static_cast<float>(value)));
    // The negated test also catches NaN, which fails every comparison and must not reach the cast.
    if (!(grown >= 0)) return 0;
    // The limit is applied while the number is still a double, because casting one outside the int
    // range is undefined.
    return static_cast<int>(std::min(grown, static_cast<double>(BlueprintData::kMaxValue)));
}

std::string Percent(int value) {
    std::string s = "+";
    s += std::to_string(value);
    s += "%";
    return s;
}

std::string LevelText(int level) {
    return Strings::Format("level.n", {std::to_string(level)});
}

}  // namespace

void BlueprintController::Awake() {
    Load();
}

void BlueprintController::Load() {
    // The scale found here counts as the highlighted size and 90 percent of it as the resting
    // size, so it must be read before CustomUpdate or ResetScale changes the transform.
    _highlightScale = transform()->localScale();
    _defaultScale = _targetScale = _currentScale = _highlightScale * 0.9f;
    if (upgradeInfo) upgradeInfo->SetActive(false);
    _saveKey = SaveManager::BlueprintData + upgradeTypeId;
    std::string text;
    if (SaveManager::TryGetString(_saveKey, text)) {
        // A damaged record leaves the defaults for this session; its text stays in the store
        // until a star writes a new record (Upgrade keeps a copy aside first).
        BlueprintData::FromJson(text, _saveKey.Key, data);
        if (economyData) economyData->currentPowerMultiplier = GetCurrentPowerMultiplier();
    } else if (economyData) {
        economyData->currentPowerMultiplier = 1;
    }
    RefreshInfo(true, false);
}

// The first level takes its power from economyData, and later ones grow the current power: 10 with
// a multiplier of 1.5 gives 15.
int BlueprintController::NextPower() const {
    if (data.level <= 0) return economyData ? economyData->initialPower : 0;
    return GrowCeil(economyData ? economyData->powerMultiplier : 1.f, data.power);
}

int BlueprintController::NextMaxStars() const {
    const int next = data.level <= 0 ? (economyData ? economyData->initialMaxStars : 1)
                                     : GrowCeil(economyData ? economyData->maxStarsMultiplier : 1.f,
                                                data.maxStars);
    // A level needs at least one star (the bar divides by it).
    return std::max(next, 1);
}

float BlueprintController::GetCurrentPowerMultiplier() const {
    // Power is a percentage on top of 1: power 50 at weight 1 gives 1.5, and power 0 gives 1.
    const float weight = remotePowerMultiplier ? remotePowerMultiplier->value() : 1.f;
    return weight * static_cast<float>(data.power) / 100.f + 1.f;
}

void BlueprintController::Upgrade() {
    // A record that could not be read is kept aside before the first new record replaces it.
    std::string old;
    if (SaveManager::TryGetString(_saveKey, old)) {
        // Parsing into a scratch record leaves the live data untouched by this check.
        BlueprintData check;
        if (!BlueprintData::FromJson(old, _saveKey.Key, check) &&
            !SaveManager::HasKey(_saveKey + "_damaged")) {
            SaveManager::SetString(_saveKey + "_damaged", old);
            engine::Log::Warn(engine::Format("%s: the unreadable record is kept under %s_damaged",
                                             _saveKey.Key.c_str(), _saveKey.Key.c_str()));
        }
    }

    data.stars = std::min(data.stars + 1, BlueprintData::kMaxValue);
    const bool levelUp = data.stars >= data.maxStars;
    if (levelUp) {
        // NextPower and NextMaxStars read data, so the new record is built apart and copied over
        // last. Raising data.level in place would make a level 0 card grow its old values instead
        // of taking the initial ones.
        BlueprintData next;
        next.level = std::min(data.level + 1, BlueprintData::kMaxValue);
        next.power = NextPower();
        next.stars = 0;
        next.maxStars = NextMaxStars();
        data = next;
        if (economyData) economyData->currentPowerMultiplier = GetCurrentPowerMultiplier();
    }
    SaveManager::SetString(_saveKey, data.ToJson());
    RefreshInfo(false, levelUp);
}

void BlueprintController::RefreshInfo(bool isLoad, bool isLevelUp) {
    // This branch paints the record without animation. FillRoutine uses it too, to settle on the
    // final values.
    if (isLoad) {
        if (levelUpAnimator) levelUpAnimator->SetEnabled(false);
        if (progressAnimator) progressAnimator->SetEnabled(false);
        if (textCurrentPower) textCurrentPower->text = Percent(data.power);
        if (textStars) {
            textStars->text = std::to_string(data.stars);
            textStars->text += "/";
            textStars->text += std::to_string(data.maxStars);
        }
        if (progressImage)
            progressImage->SetFillAmount(static_cast<float>(data.stars) /
                                         static_cast<float>(std::max(data.maxStars, 1)));
        if (textNextLevel) textNextLevel->text = LevelText(data.level + 1);
        if (textNextPower) textNextPower->text = Percent(NextPower());
        if (data.level > 0 && textCurrentLevel) {
            textCurrentLevel->text = LevelText(data.level);
            textCurrentLevel->color = engine::Color::White();
        }
        return;
    }
    isBusy = true;
    if (progressAnimator) {
        progressAnimator->SetEnabled(true);
        // Speed is the inverse of the duration: 0.5 s gives speed 2, so a one-second clip fits the
        // fill.
        progressAnimator->speed = animsDuration > 0 ? 1.f / animsDuration : 1.f;
        progressAnimator->SetTrigger("progress");
    }
    // Two fills must not drive the same bar. The new one starts from whatever fill the bar shows
    // now.
    if (_fill) StopCoroutine(_fill);
    _fill = StartCoroutine(FillRoutine(isLevelUp));
}

engine::Routine BlueprintController::FillRoutine(bool isLevelUp) {
    const float start = progressImage ? progressImage->fillAmount() : 0.f;
    // On a level-up the stars are already back at 0, so the bar is sent to full instead of to the
    // record's value.
    const float target =
        isLevelUp ? 1.f
                  : static_cast<float>(data.stars) / static_cast<float>(std::max(data.maxStars, 1));
    float alpha = 0;
    while (alpha < 1) {
        // A duration of zero or less finishes in one pass and avoids the division.
        alpha = animsDuration > 0 ? std::min(1.f, alpha + engine::Time::deltaTime() / animsDuration)
                                  : 1.f;
        const float a = progressFillCurve.Evaluate(alpha);
        if (progressImage) progressImage->SetFillAmount(start + (target - start) * a);
        co_await engine::EndOfFrame{};
    }
    if (progressAnimator) progressAnimator->SetEnabled(false);
    if (progressImage) progressImage->color = engine::Color::White();
    // This call disables both animators, so the level-up animator has to be enabled after it.
    RefreshInfo(true, false);
    if (!isLevelUp) {
        isBusy = false;
        co_return;
    }
    if (levelUpAnimator) {
        levelUpAnimator->SetEnabled(true);
        levelUpAnimator->speed = animsDuration > 0 ? 1.f / animsDuration : 1.f;
        levelUpAnimator->SetTrigger("levelup");
    }
    GarageLinks::PlaySound("levelUp");
    co_await engine::WaitForSeconds{animsDuration};
    isBusy = false;
    if (levelUpAnimator) levelUpAnimator->SetEnabled(false);
    if (textCurrentLevel) textCurrentLevel->color = engine::Color::White();
}

void BlueprintController::SetHighlight(bool isEnabled) {
    _targetScale = isEnabled ? _highlightScale : _defaultScale;
    if (upgradeInfo) upgradeInfo->SetActive(isEnabled);
}

void BlueprintController::CustomUpdate() {
    // Each call closes part of the remaining gap, about a tenth at 60 fps (6 / 60). The clamp
    // stops a frame longer than a sixth of a second from overshooting the target.
    const float t = std::clamp(6.f * engine::Time::deltaTime(), 0.f, 1.f);
    _currentScale = _currentScale + (_targetScale - _currentScale) * t;
    transform()->SetLocalScale(_currentScale);
}

// Only the current scale drops to zero. The target stays, so later CustomUpdate calls grow the
// card back.
void BlueprintController::ResetScale() {
    _currentScale = Vec3(0);
    transform()->SetLocalScale(_currentScale);
}
