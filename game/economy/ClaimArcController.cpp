/*
 * Swings a needle over an arc of multiplier zones and turns the player's choice into one
 * multiplier. Begin resets the arc, Update moves the needle, and FixedUpdate reads the zone under
 * it and refreshes the amount and the highlight. The claim button asks for a rewarded video and
 * the other button for an interstitial; both paths end in Claim, which passes the multiplier to
 * Begin's callback or, without one, to the onClaim event. The money itself is not credited here.
 * Ads answer later, so their callbacks hold a Ref and do nothing once the arc is gone.
 */
#include "game/economy/ClaimArcController.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/RewardBurst.h"
#include "game/rules/SuccessRules.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RefusalMessage.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

// Empty until a screen sets it: the bags live in another file, so copying one here at start-up
// would read it before it exists. An empty placement means the success screen's.
ParameterBag ClaimArcController::ActivePanelParams;

namespace {
const ParameterBag& Placement() {
    return ClaimArcController::ActivePanelParams.values.empty()
               ? OrrinthAnalytics::ButtonsParams::SucceedClaim
               : ClaimArcController::ActivePanelParams;
}
}  // namespace

namespace {

// The needle's reach to either side, in degrees, and the zone edges.
constexpr float kSwing = 38;
constexpr float kCentreEdge = 7.7f;
constexpr float kOuterEdge = 23;
// Real seconds before a refused claim may be tried again.
constexpr float kClaimRetryDelay = 1.5f;

// Both buttons of the arc click with the "sell" cue.
void PlaySell() {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayCue("sell", 1.f, 1.f, false);
}

// Replaces the first "{0}" only. A format without one gets the amount at its end: "+" and "50"
// give "+50".
std::string FormatAmount(const std::string& format, const std::string& amount) {
    std::string out = format;
    const auto at = out.find("{0}");
    if (at == std::string::npos) return out + amount;
    return out.replace(at, 3, amount);
}

}  // namespace

void ClaimArcController::Awake() {
    Setup();
}

void ClaimArcController::Start() {
    // A tap on the claim button while it waits after a refused video says so again.
    if (claimButton)
        claimButton->onRefused.AddListener(
            [this] {
                // The flag tells a wait after a refused video from a button disabled for another
                // reason, which stays silent.
                if (_waitingForVideo) RefusalMessage::NoAdReady(claimButton);
            },
            this);
}

void ClaimArcController::Setup() {
    // Awake and Begin both come here. A second pass would take a swung needle and a lit zone for
    // the rest state.
    if (_isInitialized) return;
    if (cursorPivot) {
        _localEulers = cursorPivot->localEulerAngles();
        _defaultLocalEulers = _localEulers;
    } else {
        engine::Log::Error(engine::Format("reward arc \"%s\" has no needle pivot", name().c_str()));
    }
    // The first zone's colour serves as the unlit colour of all of them.
    if (multipliers[0]) _lowlightColor = multipliers[0]->color;
    // Noted once: a targetText assigned after this point is not written to.
    _hasTextTarget = targetText != nullptr;
    _isInitialized = true;
}

void ClaimArcController::OnEnable() {
    _subscriptions += EventManager::OnHighScoreBeat.Subscribe(
        Bind<&ClaimArcController::OnHighScoreBeatHandler>(this));
}

void ClaimArcController::OnDisable() {
    _subscriptions.Release();
}

void ClaimArcController::OnHighScoreBeatHandler() {
    // Only remembered here; the shown amount takes it into account when the needle next enters
    // another zone.
    _isHighScoreBeat = true;
}

void ClaimArcController::Begin() {
    Begin(nullptr);
}

void ClaimArcController::Begin(std::function<void(int)> customCallback) {
    // Begin may come before Awake, and the rest angles are needed below.
    Setup();
    // A null callback sends the claim to the onClaim event instead.
    _onClaim = std::move(customCallback);
    if (cursorPivot) {
        _localEulers = _defaultLocalEulers;
        cursorPivot->SetLocalEulerAngles(_defaultLocalEulers);
    }
    _isStopped = false;
    _waitingForVideo = false;
    if (claimButton) claimButton->SetInteractable(true);
    if (noThanksButton) noThanksButton->SetInteractable(true);
    for (engine::Image* image : multipliers)
        if (image) image->color = _lowlightColor;
    // An earlier Begin's pending reveal must not show the button early.
    if (_noThanksDelay) _noThanksDelay->Kill();
    // A retry left from an earlier round could otherwise enable the claim button in the middle of
    // this round's claim.
    if (_claimRetry) _claimRetry->Kill();
    if (noThanksButton) {
        noThanksButton->gameObject()->SetActive(false);
        // Without a remote value the delay is zero.
        const float delay = remoteNoThanksDelay ? remoteNoThanksDelay->value() : 0.f;
        // The button's object may be destroyed during the delay, so the call holds a Ref, not a
        // bare pointer.
        engine::Ref<engine::GameObject> button(noThanksButton->gameObject());
        _noThanksDelay = engine::Tweens::DelayedCall(delay, [button] {
                             if (button) button->SetActive(true);
                         })->SetLink(this);
    }
}

void ClaimArcController::SetAngle(float angle) {
    // Kept even without a pivot, because PickZone works from this value and not from the
    // transform.
    _angle = angle;
    if (!cursorPivot) return;
    // Only the z angle swings; x and y keep their rest values.
    _localEulers.z = -_angle;
    cursorPivot->SetLocalEulerAngles(_localEulers);
}

void ClaimArcController::Update() {
    if (_isStopped) return;
    // The sine keeps the angle within 38 degrees either way. Its phase comes from the engine's
    // clock, so a round starts wherever the swing happens to be; at a sine of 1 the angle is -38
    // and the pivot's z is +38.
    SetAngle(-kSwing * std::sin(engine::Time::time() * speed));
}

void ClaimArcController::FixedUpdate() {
    if (_isStopped) return;
    // Reads the angle that the latest Update stored.
    PickZone();
}

// Splits the rule's answer into the multiplier and an index into multipliers.
void ClaimArcController::ZoneFor(float angle, int& multiplier, int& imageIndex) {
    const rules::ClaimZone zone = rules::ClaimZoneAt(angle, kCentreEdge, kOuterEdge);
    multiplier = zone.multiplier;
    imageIndex = zone.image;
}

void ClaimArcController::Highlight(engine::Image* zone, bool on, int multiplier) {
    // The zone under the needle stands out at a glance: larger, its multiplier in its colour
    // (x2 green, x3 blue, x4 gold) on the white plate.
    zone->transform()->SetLocalScale(engine::Vec3(on ? kHighlightScale : 1.f));
    engine::Transform* caption = zone->transform()->Find("Caption");
    // A zone without a caption label still changes its size, but no text colour.
    auto* text = caption ? caption->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    // Read once, before any caption is recoloured here, and then used as the rest colour of every
    // zone.
    if (!_captionColourKnown) _captionColour = text->color, _captionColourKnown = true;
    static const engine::Color kX2{0.16f, 0.62f, 0.22f, 1}, kX3{0.12f, 0.45f, 0.9f, 1},
        kX4{0.9f, 0.55f, 0.02f, 1};
    // The multiplier matters only when lighting a zone; for one going dark, PickZone passes the
    // new zone's value and it is ignored.
    text->color = !on ? _captionColour : multiplier >= 4 ? kX4 : multiplier == 3 ? kX3 : kX2;
}

void ClaimArcController::PickZone() {
    int index = 0;
    ZoneFor(_angle, _multiplier, index);
    // _multiplier is already up to date here; the text and the colours are redone only on a change
    // of zone.
    if (index == _lastIndex) return;
    if (_hasTextTarget && targetText) {
        int64_t money = 0, bonus = 0;
        // Without a currency manager the amount is worked out from zero money and zero bonus.
        if (auto* cm = CurrencyManager::Instance) {
            if (cm->currencyForLevel) money = cm->currencyForLevel->Value();
            if (cm->bonusForLevel) bonus = cm->bonusForLevel->Value();
        }
        const int64_t shown = rules::ShownMoney(money, bonus, _isHighScoreBeat);
        targetText->text = FormatAmount(textFormat, CurrencyManager::GetLetteredCurrency(
                                                        rules::ClaimAmount(shown, _multiplier)));
    }
    if (multipliers[_lastIndex]) {
        multipliers[_lastIndex]->color = _lowlightColor;
        Highlight(multipliers[_lastIndex], false, _multiplier);
    }
    if (multipliers[index]) {
        multipliers[index]->color = engine::Color::White();
        Highlight(multipliers[index], true, _multiplier);
    }
    // Written last because the lines above still need the old zone. Claim uses it later to place
    // the burst.
    _lastIndex = index;
}

void ClaimArcController::PressedClaim() {
    PlaySell();
    // Disabled before the ad is asked for, so a second tap cannot start another claim.
    if (claimButton) claimButton->SetInteractable(false);
    engine::Ref<ClaimArcController> self(this);
    // Builds an ad callback with its multiplier fixed at the press, whatever the needle does
    // afterwards.
    auto claim = [self](int m) {
        return [self, m] {
            if (self) self->Claim(m);
        };
    };
    const int m = _multiplier;
    // In the x4 zone the first callback claims 4 and the other two claim 1. No ads manager counts
    // as not shown.
    const bool shown = AdsManager::instance && AdsManager::instance->TryShowRewarded(
                                                   claim(m), claim(1), claim(1), Placement());
    if (shown) {
        // Stops the needle and the zone picking, so the burst later comes from the zone that was
        // chosen.
        _isStopped = true;
        if (noThanksButton) noThanksButton->SetInteractable(false);
        return;
    }
    if (notReadyAnimator) notReadyAnimator->SetTrigger("NotReady");
    RefusalMessage::NoAdReady(claimButton);
    // The needle keeps swinging after a refusal, so the next try may land on another multiplier.
    _waitingForVideo = true;
    engine::Ref<engine::Button> button(claimButton);
    if (_claimRetry) _claimRetry->Kill();
    _claimRetry = engine::Tweens::DelayedCall(kClaimRetryDelay, [button, self] {
                      // Cleared together with enabling the button, so the refusal message belongs
                      // to this wait only.
                      if (self) self->_waitingForVideo = false;
                      if (button) button->SetInteractable(true);
                  })->SetLink(this);
}

void ClaimArcController::PressedNoThanks() {
    if (claimButton) claimButton->SetInteractable(false);
    if (noThanksButton) noThanksButton->SetInteractable(false);
    // A tap on the claim button disabled just above must not bring up the message about a missing
    // video.
    _waitingForVideo = false;
    PlaySell();
    engine::Ref<ClaimArcController> self(this);
    const bool shown = AdsManager::instance && AdsManager::instance->TryShowInterstitial(
                                                   [self] {
                                                       if (self) self->Claim(1);
                                                   },
                                                   Placement());
    // When no interstitial starts, its callback cannot be waited for, so x1 is claimed at once.
    if (!shown) Claim(1);
}

void ClaimArcController::Claim(int m) {
    // The result bursts out of the zone that paid, with the claim chime.
    engine::Vec2 at(static_cast<float>(engine::Screen::width()) * 0.5f,
                    static_cast<float>(engine::Screen::height()) * 0.5f);
    // Without a zone image or its rectangle, the burst stays at the middle of the screen.
    if (engine::Image* zone = multipliers[static_cast<size_t>(_lastIndex)])
        if (auto* rt = zone->GetComponent<engine::RectTransform>()) at = rt->screenPosition();
    RewardBurst::Play(at);
    // The callback given to Begin replaces the event; the two are not both told.
    if (_onClaim)
        _onClaim(m);
    else
        onClaim.Invoke(m);
}
