/*
 * Turns part levels into a distance, hands it to the rocket and announces it through
 * OnEstimatedRange. A spawn schedules the sum a tenth of a second ahead, while a module change
 * runs it at once. Both paths read moduleLevelImpacts; with that table empty the result is the
 * floor.
 */
#include "game/flight/DistanceManager.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/FuelTankController.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void DistanceManager::OnEnable() {
    _subscriptions += EventManager::OnRocketSpawned.Subscribe(
        Bind<&DistanceManager::OnRocketSpawnedHandler>(this));
    _subscriptions += EventManager::OnRocketModuleChanged.Subscribe(
        Bind<&DistanceManager::OnRocketModuleChangedHandler>(this));
}

void DistanceManager::OnDisable() {
    _subscriptions.Release();
    if (_delayedCompute) _delayedCompute->Kill();
}

static_assert(DistanceManager::kMinDistance == RocketController::kMinTargetDistance,
              "a rocket starts with the floor of the target distance");

void DistanceManager::OnRocketSpawnedHandler(RocketController* rc) {
    _rocketController = engine::Ref<RocketController>(rc);
    // Until the delayed sum runs, the new rocket carries the last computed distance, or the floor
    // if there was none.
    if (rc) rc->targetDistance = _targetDistance;
    if (auto* m = InstanceManager::Managers::instance) _planetManager = m->planetManager;
    // The rocket's slots load their saved levels in their first frame; wait for them.
    if (_delayedCompute) _delayedCompute->Kill();
    // The earlier call is killed first, so rockets spawned in quick succession leave a single
    // pending sum.
    _delayedCompute = engine::Tweens::DelayedCall(0.1f, [this] { CalculateTargetDistance(); });
    _delayedCompute->SetLink(this);
}

void DistanceManager::OnRocketModuleChangedHandler() {
    CalculateTargetDistance();
}

float DistanceManager::Impact(int level) const {
    if (moduleLevelImpacts.empty()) return 0;
    const int last = static_cast<int>(moduleLevelImpacts.size()) - 1;
    // With four entries, level 6 reads entry 3 and level -1 reads entry 0.
    if (level < 0 || level > last) {
        engine::Log::Warn(engine::Format("no distance impact for part level %d; level %d used",
                                         level, std::clamp(level, 0, last)));
        level = std::clamp(level, 0, last);
    }
    return moduleLevelImpacts[static_cast<size_t>(level)];
}

void DistanceManager::CalculateTargetDistance() {
    RocketController* rocket = _rocketController.get();
    if (!rocket) return;
    float total = 0;
    if (rocket->fuelTank) total += Impact(rocket->fuelTank->Level());
    // A null booster slot still adds the level 0 impact, whereas a missing tank adds nothing.
    for (auto* list : {&rocket->midBoosters, &rocket->leftBoosters, &rocket->rightBoosters})
        for (BoosterController* b : *list) total += Impact(b ? b->Level() : 0);
    _totalLevelImpactOnRocket = total;
    if (_planetManager) total *= _planetManager->CurrentData().moduleImpactMultiplier;
    // A sum of 40 with multiplier 1.2 gives 48, so the floor of 60 wins; a sum of 100 gives 120.
    _targetDistance = std::max(kMinDistance, total);
    rocket->targetDistance = _targetDistance;
    EventManager::OnEstimatedRange.Raise(_targetDistance);
}
