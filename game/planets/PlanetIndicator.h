#pragma once
// The arrow toward the target planet with the distance left. It is green while the rocket's
// nose points at the planet (on the pad: while the tilt is small) and red otherwise; while on
// course the planet slides over to the rocket's line. Close to the planet it announces the
// zoom-out once, and a short moment after the scene loads it shows the next-planet banner once
// per planet.
#include <string>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

class Planet;
class RocketController;

class PlanetIndicator : public engine::Component {
public:
    static constexpr engine::Color kGreen{0.22f, 0.86f, 0.36f, 1};
    static constexpr engine::Color kRed{0.95f, 0.26f, 0.22f, 1};

    engine::Vec3 rocketPosition{0}, targetPlanetPosition{0}, directionToTarget{0};
    float angle = 0;
    engine::Image* planetIcon = nullptr;
    engine::Image* indicatorImage = nullptr;
    engine::Text* distanceTxt = nullptr;
    RocketController* _rocketController = nullptr;
    engine::Transform* _targetPlanetTransform = nullptr;
    Planet* targetPlanet = nullptr;
    bool isRocketSpawned = false;
    engine::Animator* _animator = nullptr;
    engine::Text* nextPlanetText = nullptr;
    engine::TweenHandle _pingPongRotTween, _pingPongScaleTween;
    float distance = 0;
    bool rocketTriggeredPlanet = false;
    bool _rocketEnteredOnCourse = false;
    float alpha = 0, dotTolerance = 0.999f;
    float minDotTolerance = 0.95f, maxDotTolerance = 0.999f;
    float firstDistance = 0;
    bool _punchAnimStart = false;
    engine::TweenHandle _punchAnim;
    bool isCorrect = false;
    bool isGameFinish = false;
    bool zoomOutTriggered = false;
    engine::Vec3 pos{0};
    float targetPosX = 0;
    engine::Vec3 dir{0};
    float dot = 0;

    /// The landing trigger radius of the target planet.
    float TriggerRadius() const { return _triggerRadius; }
    /// Shows "下个星球" with the next planet's name once for each current planet 1..4.
    void ShowNextPlanet();
    /// Punches the arrow's scale once until the punch is stopped.
    void Punch();
    /// Colours the arrow (always green once the landing has started).
    void SetColor(const engine::Color& color);

    void OnRocketSpawnedHandler(RocketController* rocket);
    void OnRocketStartLandingHandler(Planet* planet, RocketController* rc);
    void OnLiftOffHandler();
    void OnGameSucceededHandler();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopPunch();
    void WriteDistance();

    float _triggerRadius = 0;
    // The distance label is rebuilt in this one buffer every frame.
    std::string _distanceBuffer;
    engine::TweenHandle _bannerCall, _courseCall;
    Orrinth::Core::Subscriptions _subscriptions;
};
