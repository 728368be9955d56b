/*
 * Brings an item to the rocket and books it when it is collected. Update waits for lift-off, notes
 * the offset to the rocket once the item is near, then shrinks that offset over approachSeconds.
 * Collected takes over from there: it sets isCollect, which ends the following, updates the saved
 * counter and hands the movement to tweens.
 */
#include "game/flight/Collectable.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/Strings.h"
#include "game/flight/CameraController.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void Collectable::OnEnable() {
    _subscriptions +=
        EventManager::OnRocketSpawned.Subscribe(Bind<&Collectable::OnRocketSpawnedHandler>(this));
    _subscriptions += EventManager::OnLiftOff.Subscribe(Bind<&Collectable::OnLiftOffHandler>(this));
    _subscriptions +=
        EventManager::OnPlanetZoomOut.Subscribe(Bind<&Collectable::OnPlanetZoomOutHandler>(this));
}

void Collectable::OnDisable() {
    _subscriptions.Release();
    KillTweens();
}

void Collectable::OnDestroy() {
    KillTweens();
}

void Collectable::KillTweens() {
    if (scaleTween) scaleTween->Kill();
    if (moveTween) moveTween->Kill();
    scaleTween.reset();
    moveTween.reset();
}

const char* Collectable::Caption(CollectableType type) {
    switch (type) {
        case CollectableType::Star:
            return "collect.star";
        case CollectableType::VipLootBox:
            return "collect.vip_box";
        case CollectableType::LootBox:
            break;
    }
    return "collect.box";
}

void Collectable::Update() {
    // A planet zoom-out stops the approach for good, even halfway through.
    if (!_isLiftOffStart || _rocketPlanetTrigger || !_rocketController) return;
    auto* managers = SceneManagers();
    // Flights from the home planet keep their items where they hang.
    if (!managers || !managers->planetManager ||
        managers->planetManager->GetCurrentPlanetIndex() == 0)
        return;
    const engine::Vec3 rocket = _rocketController->transform()->position();
    const engine::Vec3 self = transform()->position();
    // Measured by height alone, and latched: the starting offset is taken once and sideways
    // distance plays no part.
    if (!_rocketApproachCollectable && self.y - rocket.y < approachDistance) {
        _rocketApproachCollectable = true;
        defaultOffset = followOffset = self - rocket;
        yOffset = followOffset.y;
        _followPermission = true;
    }
    if (!_rocketApproachCollectable || isCollect || !_followPermission) return;
    transform()->SetPosition(rocket + followOffset);
    // Grows by 0.5 a second with the shipped 2 s.
    alpha = std::min(1.f, alpha + engine::Time::deltaTime() * (1.f / approachSeconds));
    const float t = std::clamp(alpha, 0.f, 1.f);
    // From an offset of (10, 48, 0) with t at 0.5, on course gives (5, 24, 0). Off course only y
    // becomes 24 and x stays as it was, so the item draws level but remains to the side.
    if (onCourse)
        followOffset = engine::Lerp(defaultOffset, engine::Vec3(0, 0, 0), t);
    else
        followOffset.y = yOffset + (0 - yOffset) * t;
    if (alpha >= 1) _followPermission = false;
}

void Collectable::Collected() {
    // Stops Update from setting the position, which would fight the move tween below.
    isCollect = true;
    const SaveKey* counter = &SaveManager::loot_box_collected;
    if (collectableType == CollectableType::Star)
        counter = &SaveManager::star_collected;
    else if (collectableType == CollectableType::VipLootBox)
        counter = &SaveManager::vip_collected;
    if (auto* m = SceneManagers(); m && m->cameraController)
        m->cameraController->Collect(Strings::Get(Caption(collectableType)));
    SaveManager::SetInt(*counter, SaveManager::GetInt(*counter, 0) + 1);
    // A second item still adds to its counter but skips the event and this save. Saving after the
    // event lets values written by its handlers go into the same save.
    if (!isSecond) {
        EventManager::OnCollectableCollected.Raise(index);
        SaveManager::Save();
    }
    // As a child of the rocket, the item can aim for local zero and arrive even though the rocket
    // keeps moving.
    if (_rocketController) transform()->SetParent(_rocketController->transform(), true);
    KillTweens();
    engine::Transform* t = transform();
    moveTween = engine::DOLocalMove(t, engine::Vec3(0, 0, 0), 0.5f)->OnComplete([this, t] {
        scaleTween = engine::DOScale(t, 0.f, 0.3f);
    });
}

InstanceManager::Managers* Collectable::SceneManagers() const {
    if (!_level) _level = InstanceManager::Managers::instance;
    return _level.get();
}
