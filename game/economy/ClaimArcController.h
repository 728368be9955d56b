#pragma once
// The reward arc: a needle swings over five multiplier zones (x2, x3, x4 in the centre, x3,
// x2). Claim plays a rewarded video and pays the multiplier under the needle; no-thanks (shown
// after a remotely tuned delay) pays the plain amount. With no video available the arc plays
// "NotReady", says so in a toast and keeps swinging. Both buttons click with the "sell" cue.
#include <array>
#include <functional>
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/UiEvent.h"
#include "game/core/RemoteVariable.h"
#include "game/core/Subscriptions.h"
#include "game/services/ParameterBag.h"

class ClaimArcController : public engine::Component {
public:
    /// Receives the chosen multiplier when no custom callback is set.
    engine::UiEvent<int> onClaim;
    /// Angular frequency of the needle's swing (radians per second).
    float speed = 2.5f;
    /// Shows the amount the multiplier under the needle would pay (may be absent).
    engine::Text* targetText = nullptr;
    /// Format of targetText; "{0}" stands for the amount.
    std::string textFormat = "{0}";
    /// Seconds of real time before the no-thanks button shows.
    RemoteFloatSO* remoteNoThanksDelay = nullptr;
    /// Zone images: 0 = x2 negative side, 1 = x2 positive, 2 = x3 negative, 3 = x3 positive,
    /// 4 = x4 centre.
    std::array<engine::Image*, 5> multipliers{};
    /// Pivot of the needle.
    engine::Transform* cursorPivot = nullptr;
    engine::Button* claimButton = nullptr;
    engine::Button* noThanksButton = nullptr;
    /// Plays "NotReady" when no video is available.
    engine::Animator* notReadyAnimator = nullptr;

    /// Tags the video requests of whichever panel opened the arc.
    static ParameterBag ActivePanelParams;

    /// Resets and starts the arc; the result goes to onClaim.
    void Begin();
    /// Resets and starts the arc; the result goes to `customCallback` when set.
    void Begin(std::function<void(int)> customCallback);
    /// Claim button: a rewarded video for the multiplier under the needle.
    void PressedClaim();
    /// No-thanks button: the plain amount (after an interstitial when one is shown).
    void PressedNoThanks();
    /// The zone for a needle angle: writes the multiplier and the image index.
    static void ZoneFor(float angle, int& multiplier, int& imageIndex);

    /// The multiplier under the needle now.
    int multiplier() const { return _multiplier; }
    float angle() const { return _angle; }
    bool isStopped() const { return _isStopped; }
    int lastIndex() const { return _lastIndex; }
    /// Puts the needle at `angle` degrees (what the swing does each frame).
    void SetAngle(float angle);
    /// Picks the zone under the needle and highlights it (what every physics step does).
    void PickZone();

    void OnHighScoreBeatHandler();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    /// The scale of the zone under the needle.
    static constexpr float kHighlightScale = 1.3f;

private:
    void Highlight(engine::Image* zone, bool on, int multiplier);
    engine::Color _captionColour{};
    bool _captionColourKnown = false;
    void Setup();
    void Claim(int m);

    engine::Vec3 _localEulers{};
    std::function<void(int)> _onClaim;
    float _angle = 0;
    int _lastIndex = 0;
    engine::Color _lowlightColor = engine::Color::White();
    int _multiplier = 2;
    bool _hasTextTarget = false;
    engine::Vec3 _defaultLocalEulers{};
    bool _isInitialized = false;
    bool _isStopped = false;
    bool _isHighScoreBeat = false;
    /// The claim button is off for a moment after no video could be shown.
    bool _waitingForVideo = false;
    engine::TweenHandle _noThanksDelay;
    engine::TweenHandle _claimRetry;
    Orrinth::Core::Subscriptions _subscriptions;
};
