#pragma once
// Flies the rocket onto the planet it has reached: swings it round the planet to the point
// above it, lowers it onto the top while turning it upright, then fires the touchdown dust and
// the camera shake and, 0.4 s later, announces the landing.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/MeshRenderer.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

namespace InstanceManager {
class Managers;
}

class Planet;
class RocketController;

class RocketLander : public engine::Component {
public:
    /// The rocket rests this far below the top of the planet's render bounds.
    static constexpr float PLANET_LAND_OFFSET = -1.9f;
    /// The swing ends once the rocket is this close (in x) above the planet.
    static constexpr float kSwingTolerance = 0.1f;
    /// Length of the descent in seconds of game time.
    static constexpr float kDescentDuration = 2.f;
    /// Delay from touchdown to OnRocketLandedPlanet, in real seconds.
    static constexpr float kAnnounceDelay = 0.4f;

    /// How the landing reads (the scene sets the designers' numbers; these defaults are the
    /// plain rule): each second the swing covers swingSpeed x the remaining angle, and at least
    /// minSwingSpeed degrees; the descent lasts descentDuration seconds; with turnRate above 0
    /// the rocket turns feet-first to the planet during the swing (that fast, per second) and
    /// eases out as it settles.
    float swingSpeed = 1, minSwingSpeed = 0, descentDuration = kDescentDuration, turnRate = 0;

    RocketController* _rc = nullptr;
    engine::MeshRenderer* _renderer = nullptr;
    Planet* _targetPlanet = nullptr;
    engine::RoutineHandle _landingRoutine;
    engine::Quat _defRot{1, 0, 0, 0};

    /// Stops a running landing and switches the lander off (its subscriptions end).
    void StopLanding();

    void OnRocketStartLandingHandler(Planet* planet, RocketController* rc);
    void OnFuelEmptyHandler() { StopLanding(); }
    void OnHitGroundHandler() { StopLanding(); }
    void OnHeatMaxHandler() {}

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The level scene's managers, found once through the locator and kept while they live.
    InstanceManager::Managers* SceneManagers() const;
    mutable engine::Ref<InstanceManager::Managers> _level;
    engine::Routine PlanetLanding();
    void Touchdown();

    engine::TweenHandle _announceCall;
    Orrinth::Core::Subscriptions _subscriptions;
};
