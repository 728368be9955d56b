#include "game/economy/OfflineEarningManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/economy/EconomyData.h"
#include "game/economy/OfflineEarningUpgrade.h"
#include "game/economy/QuitTime.h"
#include "game/economy/RewardBurst.h"
#include "game/rocket/GarageLinks.h"
#include "game/services/AdsManager.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RefusalMessage.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

const std::string OfflineEarningManager::dateFormat = QuitTime::Format;
const GameData::Scripts::Managers::SaveKey OfflineEarningManager::quitUtcKey{"QuitUtc"};
bool OfflineEarningManager::checkedThisLaunch = false;

namespace {

// The UTC clock and the monotonic clock at this launch's check: a quit time written later is
// never behind the launch plus the monotonic time since (the wall clock may be moved back in
// between).
bool g_launchKnown = false;
long long g_launchUtc = 0;
double g_launchMonotonic = 0;

// Earliest and latest moments a stored UTC quit time may name: older text is damage, and a
// moment more than a year ahead of now comes from a clock that was badly wrong once.
constexpr long long kEarliestUtc = 978307200;  // 2001-01-01
constexpr long long kYearSeconds = 366LL * 86400;

// The stored UTC quit moment; false when it is missing or not a plausible number of seconds.
bool ReadQuitUtc(long long& out, std::string& text) {
    if (!SaveManager::TryGetString(OfflineEarningManager::quitUtcKey, text)) return false;
    if (text.empty() || text.size() > 18) return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < kEarliestUtc) return false;
    out = v;
    return true;
}

// The hours as the count-up shows them: two decimals at most, no trailing zeros ("4", "1.5").
std::string HoursText(double hours) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::round(hours * 100.0) / 100.0);
    std::string s = buffer;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

// Nearest integer with halves to even, kept inside int (a huge part price must not overflow).
int RoundToIntClamped(float value) {
    const float r = std::nearbyint(value);
    if (!(r > static_cast<float>(std::numeric_limits<int>::min())))
        return value != value ? 0 : std::numeric_limits<int>::min();
    if (r >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

}  // namespace

void OfflineEarningManager::OnEnable() {
    _subscriptions += EventManager::OnOfflineEarningUpgraded.Subscribe(
        Bind<&OfflineEarningManager::OnOfflineEarningUpgradedHandler>(this));
}

void OfflineEarningManager::OnDisable() {
    _subscriptions.Release();
    if (_delayedOpen) _delayedOpen->Kill();
    if (_popupTween) _popupTween->Kill();
}

void OfflineEarningManager::OnDestroy() {
    if (earningPopup) engine::Tweens::Kill(earningPopup->transform());
}

void OfflineEarningManager::Start() {
    OnOfflineEarningUpgradedHandler(SaveManager::GetInt(SaveManager::offline_earning_index, 1),
                                    OfflineEarningUpgrade::maxUpgradeIndex);
    if (checkedThisLaunch) return;
    checkedThisLaunch = true;
    CheckOfflineEarnings();
}

void OfflineEarningManager::OnOfflineEarningUpgradedHandler(int currentLevel, int maxLevel) {
    // A maximum of 0 would divide by zero; the upgrade always passes 20.
    const float max = maxLevel > 0 ? static_cast<float>(maxLevel) : 20.f;
    offlineEarningMultiplier = static_cast<float>(currentLevel) / max *
                                   static_cast<float>(maxTakePartCount - minTakePartCount) +
                               static_cast<float>(minTakePartCount);
}

int OfflineEarningManager::AmountFor(float minutes) const {
    const float paid = std::clamp(minutes, 0.f, maxEarningMinutes);
    const float share = maxEarningMinutes > 0 ? paid / maxEarningMinutes : 0.f;
    const int addPartCost = SaveManager::GetInt(SaveManager::add_part_cost,
                                                EconomyData::Shared().PartPrice().firstCost);
    return RoundToIntClamped(share * (offlineEarningMultiplier * static_cast<float>(addPartCost)));
}

bool OfflineEarningManager::CheckOfflineEarnings() {
    paidMinutes = paidShare = 0;
    giveMoney = 0;
    const long long nowUtc = platform::Clock::UtcSeconds();
    g_launchKnown = true;
    g_launchUtc = nowUtc;
    g_launchMonotonic = platform::Clock::MonotonicSeconds();
    long long awaySeconds = 0;
    long long quitUtc = 0;
    std::string utcText, stored;
    if (ReadQuitUtc(quitUtc, utcText)) {
        // Time away in UTC: a change of time zone or of daylight saving pays nothing.
        awaySeconds = nowUtc - quitUtc;
        if (awaySeconds < 0) {
            if (-awaySeconds > kYearSeconds) {
                engine::Log::Warn(
                    "OfflineEarningManager: the stored quit moment (" + utcText +
                    " s UTC) lies more than a year ahead of now; nothing is paid and it is "
                    "replaced by now");
                SaveManager::SetString(quitUtcKey, std::to_string(nowUtc));
                SaveManager::SetString(SaveManager::Date, QuitTime::ToText(platform::Clock::Now()));
            } else {
                engine::Log::Warn(
                    "OfflineEarningManager: the stored quit moment lies " +
                    std::to_string(-awaySeconds) +
                    " s ahead of now (the clock was moved back); nothing is paid and the time "
                    "away counts from that moment");
            }
            return false;
        }
    } else {
        if (!utcText.empty())
            engine::Log::Warn("OfflineEarningManager: the stored quit moment '" + utcText + "' (" +
                              quitUtcKey.Key +
                              ") is not a number of seconds since 1970 UTC; reading " +
                              SaveManager::Date.Key + " instead");
        // An older save has only the local quit time text.
        const platform::DateTime now = platform::Clock::Now();
        platform::DateTime quit = now;
        if (SaveManager::TryGetString(SaveManager::Date, stored)) {
            if (!QuitTime::TryParse(stored, quit)) {
                engine::Log::Warn("OfflineEarningManager: the stored quit time '" + stored +
                                  "' is not in the form " + dateFormat +
                                  "; nothing is paid and it is replaced by now");
                SaveQuitTime();
                return false;
            }
        }
        awaySeconds = platform::Clock::SecondsOf(now) - platform::Clock::SecondsOf(quit);
        if (awaySeconds < 0) {
            engine::Log::Warn("OfflineEarningManager: the stored quit time '" + stored +
                              "' lies ahead of now; nothing is paid and it is replaced by now");
            SaveQuitTime();
            return false;
        }
    }
    const long long awayMinutes = awaySeconds / 60;
    if (awayMinutes <= 10) return false;

    const float minutes = std::clamp(static_cast<float>(awayMinutes), 0.f, maxEarningMinutes);
    const float share = maxEarningMinutes > 0 ? minutes / maxEarningMinutes : 0.f;
    giveMoney = AmountFor(minutes);
    paidMinutes = minutes;
    paidShare = share;

    const engine::Ref<OfflineEarningManager> self(this);
    const int money = giveMoney;
    _delayedOpen = engine::Tweens::DelayedCall(0.2f, [self, share, minutes, money] {
        OfflineEarningManager* m = self.get();
        if (!m) return;
        m->_countUp = m->StartCoroutine(m->CountUp(1.f, share, minutes, money));
        m->OpenPopup(true);
    });
    _delayedOpen->SetLink(this);
    return true;
}

engine::Routine OfflineEarningManager::CountUp(float duration, float share, float minutes,
                                               int money) {
    float alpha = 0;
    for (;;) {
        alpha = std::min(1.f, alpha + engine::Time::deltaTime() / duration);
        if (hoursSlider) hoursSlider->SetValue(share * alpha);
        if (currentHours)
            currentHours->text = HoursText(static_cast<double>(minutes * alpha / 60.f)) + " hrs";
        if (moneyText)
            moneyText->text =
                std::to_string(static_cast<int>(static_cast<float>(money) * alpha)) + "$";
        co_await engine::EndOfFrame{};
        if (alpha >= 1.f) break;
    }
}

void OfflineEarningManager::ClickClaim() {
    SaveTransaction tx;  // one commit: the earnings and the quit time
    ClosePopup(true);
    Pay(giveMoney);
}

void OfflineEarningManager::ClickRewarded() {
    AdsManager* ads = AdsManager::instance;
    const engine::Ref<OfflineEarningManager> self(this);
    const bool shown = ads && ads->TryShowRewarded(
                                  [self] {
                                      if (OfflineEarningManager* m = self.get())
                                          m->OnRewardedFinished();
                                  },
                                  [] {}, [] {}, OrrinthAnalytics::ButtonsParams::OfflineEarnClaim);
    if (shown) return;
    if (notReadyAnimator) notReadyAnimator->SetTrigger("NotReady");
    RefusalMessage::NoAdReady(notReadyAnimator);
}

void OfflineEarningManager::OnRewardedFinished() {
    SaveTransaction tx;  // one commit: the earnings and the quit time
    ClosePopup(true);
    // In 64 bits: three times a clamped amount would overflow int.
    const int64_t triple = static_cast<int64_t>(giveMoney) * 3;
    Pay(static_cast<int>(std::min<int64_t>(triple, std::numeric_limits<int>::max())));
}

void OfflineEarningManager::Pay(int amount) {
    EventManager::OnCurrencyIncreased.Raise(amount, false);
    const engine::Vec3 at = ClaimPosition();
    EventManager::OnCurrencyIncreasedAnimation.Raise(amount, at, true);
    RewardBurst::Play(engine::Vec2(at.x, at.y));
}

engine::Vec3 OfflineEarningManager::ClaimPosition() {
    if (!claim3x) return engine::Vec3(0, 0, 0);
    auto* rt = claim3x->GetComponent<engine::RectTransform>();
    if (!rt) return claim3x->transform()->position();
    const engine::Vec2 p = rt->screenPosition();
    return engine::Vec3(p.x, p.y, 0);
}

bool OfflineEarningManager::IsPopupOpen() const {
    return earningPopup && _open;
}

void OfflineEarningManager::OpenPopup(bool isSound) {
    if (!earningPopup) return;
    if (_popupTween) _popupTween->Kill();
    engine::Transform* t = earningPopup->transform();
    _open = true;
    t->SetAsLastSibling();  // over the garage's buttons
    t->SetLocalScale(engine::Vec3(0));
    _popupTween = engine::DOScale(t, 1.f, 0.4f)->SetEase(engine::Ease::OutExpo);
    if (isSound) GarageLinks::PlaySound("settings_button");
}

void OfflineEarningManager::ClosePopup(bool isSound) {
    if (!IsPopupOpen()) return;
    if (isSound) GarageLinks::PlaySound("close_buttons_2");
    if (_popupTween) _popupTween->Kill();
    engine::GameObject* popup = earningPopup;
    _open = false;
    _popupTween = engine::DOScale(popup->transform(), 0.f, 0.4f)->SetEase(engine::Ease::OutExpo);
}

void OfflineEarningManager::SaveQuitTime() {
    // The quit moment in UTC only moves forward: never behind the launch plus the monotonic time
    // since, nor behind the moment stored before (a clock moved back and forth pays once).
    long long utc = platform::Clock::UtcSeconds();
    if (g_launchKnown) {
        const double run = platform::Clock::MonotonicSeconds() - g_launchMonotonic;
        if (run > 0 && run < 1e12) utc = std::max(utc, g_launchUtc + static_cast<long long>(run));
    }
    long long stored = 0;
    std::string text;
    if (ReadQuitUtc(stored, text) && stored > utc && stored - utc <= kYearSeconds) utc = stored;
    SaveManager::SetString(quitUtcKey, std::to_string(utc));
    // The local text stays for older builds of the game reading this save.
    SaveManager::SetString(SaveManager::Date, QuitTime::ToText(platform::Clock::Now()));
}

void OfflineEarningManager::OnApplicationPause(bool paused) {
    // A phone sends the game to the background long before it is killed: the time away
    // starts there.
    if (paused) SaveQuitTime();
}

void OfflineEarningManager::OnApplicationQuit() {
    SaveQuitTime();
}
