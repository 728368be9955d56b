#pragma once
// The flight's target distance: how far a full tank carries the rocket at base speed, from
// the levels of its fuel tank and boosters and the current planet.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

class RocketController;
class PlanetManager;

class DistanceManager : public engine::Component {
public:
    /// The floor of the target distance.
    static constexpr float kMinDistance = 60.f;

    // The last spawned rocket; a rocket swapped in the shop may be gone before the next one
    // spawns, and is then left alone.
    engine::Ref<RocketController> _rocketController;
    PlanetManager* _planetManager = nullptr;
    float _totalLevelImpactOnRocket = 0;
    /// The distance each part level adds, indexed by part level (level 0, the empty mount,
    /// included): the economy's moduleLevelImpacts, handed in by the scene builder.
    std::vector<float> moduleLevelImpacts;

    /// The distance of this flight; never below 60 (also before the first computation, so the
    /// fuel burn never divides by zero). The spawned rocket is handed it as it changes.
    float TargetDistance() const { return _targetDistance; }

    /// Sums the impacts of the tank's and the boosters' levels, scales them by the current
    /// planet and raises OnEstimatedRange.
    void CalculateTargetDistance();

    void OnRocketSpawnedHandler(RocketController* rc);
    void OnRocketModuleChangedHandler();

    void OnEnable() override;
    void OnDisable() override;

private:
    float Impact(int level) const;
    float _targetDistance = kMinDistance;
    engine::TweenHandle _delayedCompute;
    Orrinth::Core::Subscriptions _subscriptions;
};
