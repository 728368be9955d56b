/*
 * Keeps one rocket body in step with the saved rocket index. Start spawns the first one, and each
 * OnRocketEquipped event destroys it and spawns again. The event carries no index, so the new one
 * must already be in the save when it is raised.
 */
#include "game/flight/RocketManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/flight/RocketController.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

int RocketManager::CurrentRocketIndex() {
    currentRocketIndex = SaveManager::GetInt(SaveManager::rocketLevel, 0);
    return currentRocketIndex;
}

void RocketManager::SetCurrentRocketIndex(int value) {
    currentRocketIndex = value;
    SaveManager::SetInt(SaveManager::rocketLevel, value);
    SaveManager::Save();
}

void RocketManager::OnEnable() {
    _subscriptions += EventManager::OnRocketEquipped.Subscribe(
        Bind<&RocketManager::OnRocketEquippedHandler>(this));
}

void RocketManager::OnDisable() {
    _subscriptions.Release();
}

void RocketManager::Start() {
    SpawnRocket();
}

void RocketManager::OnRocketEquippedHandler() {
    DestroyCurrentRocket();
    SpawnRocket();
}

void RocketManager::SpawnRocket() {
    // At replaces an out-of-range index with 0, so entry is null only without a catalogue or with
    // an empty one.
    const RocketData* entry = rocketsData ? rocketsData->At(CurrentRocketIndex()) : nullptr;
    // On a swap the old rocket is already gone here, so returning leaves rocketController null.
    if (!entry || !entry->rocket) {
        engine::Log::Error("RocketManager: no rocket template to spawn");
        return;
    }
    engine::GameObject* go = engine::Instantiate(entry->rocket);
    go->transform()->SetPosition(engine::Vec3(0, 0, 0));
    go->transform()->SetEulerAngles(engine::Vec3(0, 180, 0));
    rocketController = go->GetComponent<RocketController>();
    if (!rocketController)
        engine::Log::Error(engine::Format("RocketManager: template \"%s\" has no RocketController",
                                          entry->templateId.c_str()));
    if (spacePort) engine::DOMove(spacePort, entry->spacePortPos, 0.4f);
}

void RocketManager::DestroyCurrentRocket() {
    if (!rocketController) return;
    // The object is fetched first because clearing the pointer loses the way to it; a second call
    // then returns at the check above.
    engine::GameObject* go = rocketController->gameObject();
    rocketController = nullptr;
    go->SetActive(false);
    engine::Destroy(go);
}
