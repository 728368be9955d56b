#pragma once
// Money for the time the game was closed: the minutes since the last quit (capped at four
// hours) pay a share of the rate factor times the price of one part, offered once per launch
// in a popup that counts the hours and the amount up; a rewarded video triples it.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "game/core/SaveKey.h"
#include "game/core/Subscriptions.h"
#include "platform/Clock.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

class OfflineEarningManager : public engine::Component {
public:
    /// Format of the stored quit time (save key "Date").
    static const std::string dateFormat;
    /// Save key of the quit moment in seconds since 1970 UTC (text); the time away is measured
    /// from it, and from the local "Date" text only in saves written before it existed.
    static const GameData::Scripts::Managers::SaveKey quitUtcKey;
    /// Whether this launch has already looked at the time away (the level scene is loaded
    /// again for every flight; only the first load of a launch pays).
    static bool checkedThisLaunch;

    float maxEarningMinutes = 240;
    float offlineEarningMultiplier = 0;
    int minTakePartCount = 2;
    int maxTakePartCount = 4;
    /// The popup panel (closed at scale 0, scaled in and out).
    engine::GameObject* earningPopup = nullptr;
    engine::Text* moneyText = nullptr;
    engine::Button* claim3x = nullptr;
    engine::Animator* notReadyAnimator = nullptr;
    engine::Text* currentHours = nullptr;
    engine::Slider* hoursSlider = nullptr;
    int giveMoney = 0;

    /// The single claim: closes the popup and credits the amount.
    void ClickClaim();
    /// The triple claim through a rewarded video; "NotReady" when none can be shown.
    void ClickRewarded();
    /// What a finished video pays: closes the popup and credits three times the amount.
    void OnRewardedFinished();
    /// Sets the rate factor for offline level `currentLevel` of `maxLevel`.
    void OnOfflineEarningUpgradedHandler(int currentLevel, int maxLevel);
    /// What `minutes` away pay now (capped at `maxEarningMinutes`): their share of the cap times
    /// the rate factor times the price of the next part.
    int AmountFor(float minutes) const;
    /// Reads the stored quit time and, after more than ten minutes away, offers the earnings.
    /// The time away is counted in UTC; a stored moment ahead of now pays nothing. A local quit
    /// time (older saves) that cannot be read or lies ahead of now is replaced by now. Returns
    /// whether earnings are offered.
    bool CheckOfflineEarnings();
    /// Writes now as the quit time (UTC, never behind the moment stored before, and the local
    /// text).
    static void SaveQuitTime();
    /// Whether the popup is showing.
    bool IsPopupOpen() const;
    /// Minutes paid and their share of the cap for the last check (0 when nothing was paid).
    float paidMinutes = 0;
    float paidShare = 0;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Routine CountUp(float duration, float share, float minutes, int money);
    void OpenPopup(bool isSound);
    void ClosePopup(bool isSound);
    engine::Vec3 ClaimPosition();
    void Pay(int amount);

    engine::TweenHandle _popupTween;
    bool _open = false;
    engine::TweenHandle _delayedOpen;
    engine::RoutineHandle _countUp;
    Orrinth::Core::Subscriptions _subscriptions;
};
