/*
 * Lays out rows of three collectables along the estimated flight range, one row at a time. The
 * first range estimate creates the first row; each collected item that reports itself clears the
 * current row and creates the next, until the planet's row count is used up. The first row may
 * also hold a VIP box and a star, whose timing depends on saved lift-off counts. Collected counts
 * for the three row positions are kept between flights, push later items higher, and return to
 * zero on a landing.
 */
#include "game/flight/CollectableManagerSecond.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/flight/Collectable.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {
// Indices into the collectables template list, so the list must keep this order.
constexpr int kLootBox = 0, kVipBox = 1, kStar = 2;
}

PlanetManager* CollectableManagerSecond::Planets() const {
    // A manager assigned directly wins over the one from the locator.
    if (planetManager) return planetManager;
    auto* m = InstanceManager::Managers::instance;
    return m ? m->planetManager : nullptr;
}

void CollectableManagerSecond::Awake() {
    _createdCollectablePhaseIndex = 1;
    _countOfCollectableInPhase = 3;
    _collectableSpawnMinYRandomOffset = 2;
    _collectableSpawnMaxYRandomOffset = 50;
    _collectableSpawnMinXRandomOffset = 2;
    _collectableSpawnMaxXRandomOffset = 30;
    _minXOffsetBetweenCollectables = 25;
    _minYPos = 100;
    _maxYPos = 500;
    if (PlanetManager* planets = Planets())
        _currentPlanetCollectablePhaseCount =
            std::max(0, planets->CurrentData().currentPlanetCollectablePhaseCount);
    // Negative stored counts are read as zero.
    for (int i = 0; i < 3; ++i)
        collectedCounts[static_cast<size_t>(i)] =
            std::max(0, SaveManager::GetInt(SaveManager::collected_index_ + i, 0));
}

void CollectableManagerSecond::OnEnable() {
    _subscriptions += EventManager::OnEstimatedRange.Subscribe(
        Bind<&CollectableManagerSecond::OnEstimatedRangeHandler>(this));
    _subscriptions += EventManager::OnRocketSpawned.Subscribe(
        Bind<&CollectableManagerSecond::OnRocketSpawnedHandler>(this));
    _subscriptions += EventManager::OnCollectableCollected.Subscribe(
        Bind<&CollectableManagerSecond::OnCollectableCollectedHandler>(this));
    _subscriptions += EventManager::OnRocketLandedPlanet.Subscribe(
        Bind<&CollectableManagerSecond::OnRocketLandedPlanetHandler>(this));
}

void CollectableManagerSecond::OnDisable() {
    _subscriptions.Release();
}

void CollectableManagerSecond::OnDestroy() {
    // The counts live in memory during the flight and are stored here, so items collected now
    // raise the positions only after the next load.
    for (int i = 0; i < 3; ++i)
        SaveManager::SetInt(SaveManager::collected_index_ + i,
                            collectedCounts[static_cast<size_t>(i)]);
}

void CollectableManagerSecond::OnEstimatedRangeHandler(float range) {
    // Later estimates are ignored; they would create a further row on top of the current one.
    if (_isEstimatedRangeCalculated) return;
    _isEstimatedRangeCalculated = true;
    _estimatedRange = range;
    CreateCollectables();
}

void CollectableManagerSecond::CreateCollectables() {
    const int count = _currentPlanetCollectablePhaseCount;
    // Ends the chain: after the last row, collecting an item creates nothing more.
    if (count <= 0 || _createdPhaseCount >= count) return;
    // Rows are spaced evenly: a range of 800 with 4 rows puts them at 200, 400, 600 and 800.
    const float a = _estimatedRange / static_cast<float>(count) *
                    static_cast<float>(_createdCollectablePhaseIndex);
    float y = a;
    if (_isCollectableShiftYPos) {
        y = a + _shiftYValue;
    } else if (a < _minYPos) {
        // A low first row goes up to the minimum, and every later row by the same amount.
        _isCollectableShiftYPos = true;
        // With a range of 200 and 4 rows the first row falls at 50 and goes up to 100, a shift of
        // 50. The second, at 100, then goes to 150, which keeps the spacing of 50.
        _shiftYValue = _minYPos - a;
        y = _minYPos;
    }
    _createdCollectablePhaseIndex = std::min(count, _createdCollectablePhaseIndex + 1);
    InstantiateCollectables(y);
}

void CollectableManagerSecond::InstantiateCollectables(float y) {
    std::array<int, 3> slots{kLootBox, kLootBox, kLootBox};
    // Special items may take the outer positions only; the middle one stays a loot box.
    specialCollectableRandomCreateIndex = {0, 2};
    if (_createdPhaseCount == 0) {
        CreateVipLootBox(slots);
        CreateStar(slots);
    }
    // Scatter grows with height up to _maxYPos. At y 300, t is 0.5, so v is 2 + 0.5 * 48 = 26 and
    // h is 2 + 0.5 * 28 = 16.
    const float t = std::min((y - _minYPos) / (_maxYPos - _minYPos), 1.f);
    const float v = _collectableSpawnMinYRandomOffset +
                    t * (_collectableSpawnMaxYRandomOffset - _collectableSpawnMinYRandomOffset);
    const float h = _collectableSpawnMinXRandomOffset +
                    t * (_collectableSpawnMaxXRandomOffset - _collectableSpawnMinXRandomOffset);
    // Sideways spacing grows with height as well: at y 300 it is 57 + 25 = 82.
    const float e = y * 0.19f + _minXOffsetBetweenCollectables;

    if (SaveManager::GetInt(SaveManager::LiftOff, 0) == 0) {
        // The very first flight: one loot box just above the pad.
        Place(slots[0], 0, engine::Vec3(0, 30, 0));
    } else {
        for (int i = 0; i < _countOfCollectableInPhase && i < 3; ++i) {
            // Centres the row on x = 0: with a spacing of 82 the items hang around -82, 0 and 82,
            // each moved by up to h.
            const float x = e * static_cast<float>(i) - e + engine::Random::Range(-h, h);
            const int drift =
                std::max(0, SaveManager::GetInt(SaveManager::collected_index_ + i, 0));
            // Each stored collection at this position adds an eighth of the range: with a range of
            // 800 and a count of 2 the item hangs 200 higher.
            const float yi = y + engine::Random::Range(-v, v) +
                             _estimatedRange * 0.125f * static_cast<float>(drift);
            Place(slots[static_cast<size_t>(i)], i, engine::Vec3(x, yi, 0));
        }
    }
    // Counted even if a template was missing and items were left out, as the row has had its turn.
    _createdPhaseCount += 1;
}

// Puts a VIP box in the first row when one is due. The saved flag keeps it due on later flights
// until OnCollectableCollectedHandler clears it.
void CollectableManagerSecond::CreateVipLootBox(std::array<int, 3>& slots) {
    auto& open = specialCollectableRandomCreateIndex;
    if (open.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(open.size()));
    const int p = open[static_cast<size_t>(pick)];
    if (SaveManager::GetBool(SaveManager::vip_box_spawed, false)) {
        slots[static_cast<size_t>(p)] = kVipBox;
        // Leaves the star only the other outer position.
        open.erase(open.begin() + pick);
        return;
    }
    // Also guards the remainder below, where a ratio of zero would divide by zero.
    if (vipSpawnRatio <= 0) {
        engine::Log::Warn(
            engine::Format("VIP box spawn ratio %d is not positive; no VIP box", vipSpawnRatio));
        return;
    }
    const int l = SaveManager::GetInt(SaveManager::LiftOff, 0);
    const int c = SaveManager::GetInt(SaveManager::vip_box_take_lift_off_value, 0);
    // A difference of zero would pass the remainder test and bring a new box in the same lift-off
    // count as the last one taken.
    if (l == c) return;
    // With a ratio of 3 and the last box taken at lift-off 6, new ones fall due at 9, 12 and so
    // on.
    if ((l - c) % vipSpawnRatio == 0) {
        slots[static_cast<size_t>(p)] = kVipBox;
        SaveManager::SetBool(SaveManager::vip_box_spawed, true);
    }
}

// Follows the VIP box's scheme with its own flag, ratio and saved lift-off count. It must run
// after CreateVipLootBox, which may have taken a position off the list.
void CollectableManagerSecond::CreateStar(std::array<int, 3>& slots) {
    auto& open = specialCollectableRandomCreateIndex;
    if (open.empty()) return;
    const int p =
        open[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
    if (SaveManager::GetBool(SaveManager::star_spawed, false)) {
        slots[static_cast<size_t>(p)] = kStar;
        return;
    }
    if (starSpawnRatio <= 0) {
        engine::Log::Warn(
            engine::Format("star spawn ratio %d is not positive; no star", starSpawnRatio));
        return;
    }
    const int l = SaveManager::GetInt(SaveManager::LiftOff, 0);
    const int c = SaveManager::GetInt(SaveManager::star_lift_off_value, 0);
    if (l == c) return;
    if ((l - c) % starSpawnRatio == 0) {
        slots[static_cast<size_t>(p)] = kStar;
        SaveManager::SetBool(SaveManager::star_spawed, true);
    }
}

void CollectableManagerSecond::Place(int templateIndex, int index, const engine::Vec3& at) {
    // An index outside the list or an empty entry costs one item, not the whole row.
    if (templateIndex < 0 || templateIndex >= static_cast<int>(collectables.size()) ||
        !collectables[static_cast<size_t>(templateIndex)]) {
        engine::Log::Warn(
            engine::Format("no collectable template %d; the item is left out", templateIndex));
        return;
    }
    engine::GameObject* go =
        engine::Instantiate(collectables[static_cast<size_t>(templateIndex)], collectableParent);
    auto* item = go ? go->GetComponent<Collectable>() : nullptr;
    if (!item) {
        engine::Log::Warn("a collectable template has no Collectable; the item is left out");
        // Without its component the new object could not be tracked or cleared with the row, so it
        // is removed at once.
        if (go) engine::Destroy(go);
        return;
    }
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(engine::Quat(1, 0, 0, 0));
    // An item created after the rocket spawned has missed that event, so it gets the rocket here.
    item->SetRocketController(_rocketController);
    item->index = index;
    createdCollectables.push_back(item);

    // Pointers are optional; the item is already in the row and stays without one.
    if (!collectableIndicator) return;
    engine::GameObject* pointerGo = engine::Instantiate(collectableIndicator, indicatorParent);
    auto* pointer = pointerGo ? pointerGo->GetComponent<CollectablePointer>() : nullptr;
    if (!pointer) return;
    pointer->SetTargetAndRocket(item, _rocketController);
    item->SetCollectableIndicator(pointer);
    pointer->DefaultIndicatorColor();
    collectableIndicators.push_back(pointer);
}

void CollectableManagerSecond::OnCollectableCollectedHandler(int index) {
    if (index < 0 || index >= 3) {
        engine::Log::Warn(
            engine::Format("collected item at row position %d outside 0..2; not counted", index));
    } else {
        // Kept in memory only; OnDestroy writes it to the save.
        collectedCounts[static_cast<size_t>(index)] += 1;
    }
    const int l = SaveManager::GetInt(SaveManager::LiftOff, 0);
    // The event carries just a position, so the row is searched for the item to learn its kind.
    for (Collectable* item : createdCollectables) {
        if (!item || item->index != index) continue;
        if (item->collectableType == CollectableType::VipLootBox) {
            // Restarts the wait: the spawn ratio now counts from this lift-off.
            SaveManager::SetInt(SaveManager::vip_box_take_lift_off_value, l);
            SaveManager::SetBool(SaveManager::vip_box_spawed, false);
        } else if (item->collectableType == CollectableType::Star) {
            SaveManager::SetInt(SaveManager::star_lift_off_value, l);
            SaveManager::SetBool(SaveManager::star_spawed, false);
        }
        break;
    }
    // The whole row goes, including the items not taken. This has to follow the search above,
    // which reads the same list.
    ClearRow();
    CreateCollectables();
}

void CollectableManagerSecond::ClearRow() {
    for (Collectable* item : createdCollectables)
        if (item && item->gameObject()) engine::Destroy(item->gameObject());
    for (CollectablePointer* pointer : collectableIndicators)
        if (pointer && pointer->gameObject()) engine::Destroy(pointer->gameObject());
    // Drops the pointers to the destroyed objects, so the next row starts with empty lists.
    createdCollectables.clear();
    collectableIndicators.clear();
}

void CollectableManagerSecond::OnRocketLandedPlanetHandler(RocketController*, int) {
    for (int i = 0; i < 3; ++i) {
        SaveManager::SetInt(SaveManager::collected_index_ + i, 0);
        // The copy in memory is cleared along with the save; otherwise OnDestroy would write the
        // old counts back.
        collectedCounts[static_cast<size_t>(i)] = 0;
    }
}
