#pragma once
// One item in the sky (a loot box, a VIP box or a star). Once the rocket comes within 50 units
// below it (as shipped), it closes in on the rocket (straight at it while on course, its pointer
// green, otherwise only level with it); its pointer calls Collected() when the rocket reaches it on
// course, which adds to the persisted counter of its kind, shows the caption and lets the row
// advance.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"
#include "game/flight/CollectablePointer.h"
#include "game/flight/CollectableType.h"

namespace InstanceManager {
class Managers;
}

class RocketController;

class Collectable : public engine::Component {
public:
    /// Closing in starts when the item is less than this far above the rocket, and takes this
    /// long (collectables.json "approachDistance", "approachSeconds").
    float approachDistance = 50;
    float approachSeconds = 2;

    /// Position in its row, 0..2.
    int index = 0;
    /// A second item raises no OnCollectableCollected, so its row does not advance.
    bool isSecond = false;
    CollectableType collectableType = CollectableType::LootBox;
    engine::TweenHandle scaleTween, moveTween;
    bool _rocketApproachCollectable = false;
    engine::Vec3 followOffset{0, 0, 0};
    float yOffset = 0;
    float alpha = 0;
    bool isCollect = false;
    bool _followPermission = false;
    engine::Vec3 defaultOffset{0, 0, 0};
    bool _isLiftOffStart = false;
    bool _rocketPlanetTrigger = false;
    /// Whether the rocket's nose points at the item (rules::OnCourse, read where its pointer
    /// is placed each frame); the pointer is green while it is.
    bool onCourse = false;

    /// The rocket of this flight.
    RocketController* GetRocketController() const { return _rocketController; }
    void SetRocketController(RocketController* rc) { _rocketController = rc; }
    /// The item's pointer (null until the manager gives it one).
    CollectablePointer* CollectableIndicator() const { return _collectableIndicator; }
    void SetCollectableIndicator(CollectablePointer* indicator) {
        _collectableIndicator = indicator;
    }

    /// The string id of the caption shown for a kind (a box, a VIP box, a star).
    static const char* Caption(CollectableType type);

    /// Collects the item: counter + 1, caption, the row event (unless second), then the item
    /// flies into the rocket and shrinks away.
    void Collected();

    void OnRocketSpawnedHandler(RocketController* rc) { _rocketController = rc; }
    void OnLiftOffHandler() { _isLiftOffStart = true; }
    void OnPlanetZoomOutHandler() { _rocketPlanetTrigger = true; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The level scene's managers, found once through the locator and kept while they live.
    InstanceManager::Managers* SceneManagers() const;
    mutable engine::Ref<InstanceManager::Managers> _level;
    void KillTweens();
    RocketController* _rocketController = nullptr;
    CollectablePointer* _collectableIndicator = nullptr;
    Orrinth::Core::Subscriptions _subscriptions;
};
