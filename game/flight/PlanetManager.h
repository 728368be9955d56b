#pragma once
// The planet ladder's manager: reads the saved current and target planets, places both when
// the level scene loads (the target 12 units beside the launch line at its height), sets the
// current planet's sky and keeps it turning, fades to the target's sky when a landing starts,
// and advances both indices once the rocket has landed.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"
#include "game/flight/PlanetsData.h"

class Planet;
class RocketController;

class PlanetManager : public engine::Component {
public:
    /// One revolution of the sky takes this many seconds.
    static constexpr float kSkyTurnSeconds = 600;
    /// The target planet floats this far left or right of the launch line.
    static constexpr float kTargetSideOffset = 12;

    const PlanetsData* planetsData = nullptr;
    /// Builds the template of a planet record (set by the scene).
    std::function<engine::Prefab(const PlanetData&)> planetTemplates;
    engine::Prefab currentPlanetPrefab;
    engine::Prefab targetPlanetPrefab;
    engine::Transform* currentPlanetParent = nullptr;
    engine::Transform* targetPlanetParent = nullptr;
    engine::TweenHandle _skyRotationTween;

    /// The saved "currentPlanet" (default 0).
    int GetCurrentPlanetIndex() const;
    /// The saved "targetPlanet" (default 1).
    int GetTargetPlanetIndex() const;
    /// The record of a planet (clamped into the ladder; logged when it had to clamp).
    const PlanetData& Data(int index) const;
    /// The record of the current planet.
    const PlanetData& CurrentData() const { return Data(GetCurrentPlanetIndex()); }
    /// The placed planets (null before they are placed).
    Planet* CurrentPlanet() const { return _currentPlanet; }
    Planet* TargetPlanet() const { return _targetPlanet; }

    /// Turns the sky: the float property `key` of the scene's sky goes from `from` to `to`
    /// over 600 s, linearly, then back, for ever. Replaces a turn already running.
    void SkyboxRotation(float from, float to, const std::string& key);

    void OnRocketStartLandingHandler(Planet* planet, RocketController* rc);
    void OnRocketLandedPlanetHandler(RocketController* rc, int planetIndex);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void ChoosePlanets();
    Planet* Place(const engine::Prefab& prefab, engine::Transform* parent, const PlanetData& record,
                  bool isTarget);

    Planet* _currentPlanet = nullptr;
    Planet* _targetPlanet = nullptr;
    engine::TweenHandle _skyFade;
    Orrinth::Core::Subscriptions _subscriptions;
};
