#pragma once
// Places the collectables of a flight in rows of three above the launch line. The first row
// goes up when the flight's target distance is first known; collecting any item clears its row
// and puts up the next one higher, until the current planet's row count is reached. VIP boxes
// and stars appear only in a flight's first row, on schedules counted in lift-offs; row
// positions collected often drift higher until the next landing.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "game/core/Subscriptions.h"

class RocketController;
class Collectable;
class CollectablePointer;
class PlanetManager;

class CollectableManagerSecond : public engine::Component {
public:
    RocketController* _rocketController = nullptr;
    /// Item templates: entry 0 loot box, 1 VIP box, 2 star.
    std::vector<engine::Prefab> collectables;
    /// The pointer template, built under indicatorParent.
    engine::Prefab collectableIndicator;
    /// Where pointers are made (the pointer canvas).
    engine::Transform* indicatorParent = nullptr;
    /// Where items are made (the scene root when null).
    engine::Transform* collectableParent = nullptr;
    /// The planet ladder's manager (the locator's when null).
    PlanetManager* planetManager = nullptr;
    std::vector<Collectable*> createdCollectables;
    std::vector<CollectablePointer*> collectableIndicators;
    /// Lift-offs between two stars / two VIP boxes (positive).
    int starSpawnRatio = 5;
    int vipSpawnRatio = 3;
    /// Per row position, items collected since the last landing.
    std::array<int, 3> collectedCounts{0, 0, 0};
    int _currentPlanetCollectablePhaseCount = 0;
    int _createdCollectablePhaseIndex = 1;
    int _createdPhaseCount = 0;
    float _estimatedRange = 0;
    int _countOfCollectableInPhase = 3;
    float _collectableSpawnMinYRandomOffset = 2;
    float _collectableSpawnMaxYRandomOffset = 50;
    float _collectableSpawnMinXRandomOffset = 2;
    float _collectableSpawnMaxXRandomOffset = 30;
    float _minXOffsetBetweenCollectables = 25;
    float _minYPos = 100;
    float _maxYPos = 500;
    float _shiftYValue = 0;
    bool _isCollectableShiftYPos = false;
    bool _isEstimatedRangeCalculated = false;
    std::vector<int> specialCollectableRandomCreateIndex{0, 2};

    /// Places the next row of this flight (nothing once every row is placed).
    void CreateCollectables();

    void OnEstimatedRangeHandler(float range);
    void OnRocketSpawnedHandler(RocketController* rc) { _rocketController = rc; }
    void OnCollectableCollectedHandler(int index);
    void OnRocketLandedPlanetHandler(RocketController* rc, int planetIndex);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void InstantiateCollectables(float y);
    void CreateVipLootBox(std::array<int, 3>& slots);
    void CreateStar(std::array<int, 3>& slots);
    void Place(int templateIndex, int index, const engine::Vec3& at);
    void ClearRow();
    PlanetManager* Planets() const;
    Orrinth::Core::Subscriptions _subscriptions;
};
