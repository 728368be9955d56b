#pragma once
// The rocket body's flight: tilt from the booster imbalance, the climb with its two speed
// phases, boost and overheat, the fuel burn, score by height, steering, and the three ends of
// a flight (fuel empty, below the ground, landing with the merge of equal boosters after it).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "game/core/LiveValue.h"
#include "game/core/RemoteVariable.h"
#include "game/core/Subscriptions.h"

namespace InstanceManager {
class Managers;
}

class BoosterController;
class FuelTankController;
class HeatShieldController;
class RocketSlot;
class Slot;
class RocketPart;
class PlanetManager;
class ScoreManager;
struct RocketClimb;
class HighlightController;
class RocketInput;
class Planet;

class RocketController : public engine::Component {
public:
    /// The second speed phase peaks at this multiple of the base speed (flight.json sets it
    /// through the rocket's climb; this is for a rocket without one).
    static constexpr float kMaxSpeedFactor = 1.4894f;
    /// The target distance a rocket starts with: the distance manager's floor.
    static constexpr float kMinTargetDistance = 60.f;

    std::vector<BoosterController*> leftBoosters, rightBoosters, midBoosters;
    FuelTankController* fuelTank = nullptr;
    HeatShieldController* heatShield = nullptr;
    std::vector<RocketSlot*> rocketSlots;
    int angle = 0;
    float heightDifference = 0;
    float previousHeight = 0;
    PlanetManager* _planetManager = nullptr;
    ScoreManager* _scoreManager = nullptr;
    /// How the rocket climbs (from the level's locator); null: the plain climb.
    const RocketClimb* _climb = nullptr;
    /// How far a full tank carries the rocket at base speed: the distance manager hands it in
    /// when the rocket spawns and whenever it computes it again (its floor until then).
    float targetDistance = kMinTargetDistance;
    IntValue* currencyLevel = nullptr;
    engine::ParticleSystem* powerOrb = nullptr;
    engine::RoutineHandle _risingCoroutine;
    HighlightController* highlightController = nullptr;
    float score = 0;
    bool isReadyToSwerve = false;
    float swerveAngle = 0;
    bool isFirst = false;
    bool isEngineOverHeat = false;
    engine::RoutineHandle repairRoutine;
    bool _isBoostActive = false;
    float _planetScoreMultiplier = 1;
    std::vector<Slot*> slots;
    bool isFirstMove = true;
    bool isSecondMove = true;
    float currentSpeed = 0;
    float speedLerpDuration = 1;
    float alpha = 0;
    float _baseSpeed = 0;
    /// Pace of the merges after a landing: every slide and wait of the merge routine takes this
    /// share of its time (1, the plain rule; the flight's look sets a brisker one).
    float mergePace = 1;
    RemoteFloatSO* remoteScoreMultiplier = nullptr;
    RemoteFloatSO* remotePlanetIncomeMultiplier = nullptr;
    std::vector<engine::Transform*> boosterSlots, emptySlots;

    /// The lift-off tilt while it runs.
    const engine::RoutineHandle& RotateRoutine() const { return _rotateRoutine; }

    /// Tilt from the boosters: each left level adds 2 degrees, each right level takes 2; raises
    /// OnRocketAngleChanged(left sum, right sum, angle).
    void CalculateAngle();
    /// Ends the powered climb: stops the rising loop, pays ceil(0.8 x score) into
    /// currencyLevel and switches boost off.
    void StopRocket();
    /// Whether any part on the rocket is below the current merge cap.
    bool IsThereAnyRocketSlotAvailable();
    /// Authoring: moves each booster slot onto the matching empty slot.
    void Mathc();
    /// The planet's score factor on flights from the current planet: the ratio of the previous
    /// planet's distance factor to this one's, times (remote planet income x index + 1).
    float PlanetScoreMultiplier() const;
    /// The score a unit of height earns on flights from the current planet (the remote score
    /// multiplier times the planet's factor).
    float ScorePerUnit() const;

    void OnLiftOffHandler();
    void OnFuelEmptyHandler();
    void OnHeatMaxHandler();
    void OnHitGroundHandler();
    void OnRocketStartLandingHandler(Planet* planet, RocketController* rocketController);
    void OnPlanetZoomOutHandler() {}
    void OnExtraFuelRewardedWatchedHandler(float random);
    void OnRocketModuleChangedHandler();
    void OnRocketPartLoadHandler();
    void OnHeatAlertHandler(bool isAlertShown, float maxHeatTreshHold);
    void OnBoostHandler(bool value);
    void OnRocketLandedPlanetHandler(RocketController* rc, int index);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The level scene's managers, found once through the locator and kept while they live.
    InstanceManager::Managers* SceneManagers() const;
    mutable engine::Ref<InstanceManager::Managers> _level;
    engine::Routine RotateRocket(float duration);
    engine::Routine RisingLoop();
    engine::Routine RepairEngine(float duration);
    engine::Routine FuelEmptySputter(std::vector<BoosterController*> boosters);
    engine::Routine RocketParachuteFall(float riseTime, float fallTime);
    engine::Routine MergeParts(int mergeLevel, int planetIndex);
    void MoveRocket();
    void Steer();
    void Tumble(float spin);
    std::vector<BoosterController*> AllBoosters() const;
    RocketInput* Input() const;
    int MergeLevel() const;
    void SetMergeLevel(int value) const;

    engine::RoutineHandle _rotateRoutine;
    engine::TweenHandle _hitGroundCall;
    Orrinth::Core::Subscriptions _subscriptions;
};
