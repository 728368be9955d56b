#pragma once
// The extra-fuel offer: once per flight, when the tank falls below a fifth (as shipped), a small
// popup offers 20 % or 30 % of the tank for a rewarded video. Never on flights from the home
// planet. The popup closes when the video pays out and when the powered flight ends.
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

class Planet;
class RocketController;

class ExtraFuelButton : public engine::Component {
public:
    /// The tank fraction below which the offer is made, and the refills it picks one of at
    /// random (shares of the tank; flight.json "extraFuel").
    float lowFuel = 0.2f;
    std::vector<float> refills{0.3f, 0.2f};

    RocketController* rocketController = nullptr;
    /// The offer's popup (opened and closed here with a pop tween).
    engine::GameObject* extraFuelPopupController = nullptr;
    engine::Text* percentText = nullptr;
    /// Plays "NotReady" when no video can be shown.
    engine::Animator* claimAnimator = nullptr;
    /// Whether this flight's offer has been made (shown or not).
    bool isExtraFuelButtonShow = false;
    float _randomPercent = 0.2f;

    /// The popup's button: asks for a rewarded video; its completion grants the fuel.
    void ClickExtraFuelButton();
    /// Whether the popup is open.
    bool IsOpen() const;

    void OnRocketSpawnedHandler(RocketController* rc);
    void OnGameSucceededHandler() { ClosePopup(false); }
    void OnFuelEmptyHandler() { ClosePopup(false); }
    void OnRocketStartLandingHandler(Planet*, RocketController*) { ClosePopup(false); }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void MakeOffer();
    void OpenPopup();
    void ClosePopup(bool withSound);
    engine::TweenHandle _popTween;
    Orrinth::Core::Subscriptions _subscriptions;
};
