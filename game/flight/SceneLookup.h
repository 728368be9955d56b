#pragma once
// Small lookups that several controllers share: the level scene's managers and guarded calls on
// objects that a scene may not have built.
#include "engine/GameObject.h"
#include "game/core/LiveValue.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/ScoreManager.h"

namespace SceneLookup {

/// The level scene's managers; null outside the level scene.
inline InstanceManager::Managers* Level() {
    return InstanceManager::Managers::instance;
}

/// The level scene's rocket manager; null outside the level scene.
inline RocketManager* Rockets() {
    InstanceManager::Managers* m = Level();
    return m ? m->rocketManager : nullptr;
}

/// The planet the player is on: the planet manager's when the level scene runs, else the saved one.
inline int CurrentPlanetIndex() {
    InstanceManager::Managers* m = Level();
    if (m && m->planetManager) return m->planetManager->GetCurrentPlanetIndex();
    return GameData::Scripts::Managers::SaveManager::GetInt(
        GameData::Scripts::Managers::SaveManager::currentPlanet, 0);
}

/// The score of the flight that the level scene's score manager counts; 0 without one.
inline int FlightScore() {
    InstanceManager::Managers* m = Level();
    return m && m->scoreManager ? m->scoreManager->score : 0;
}

/// The metres the flight's rocket stands above the pad, as the altitude shows them.
inline int FlightMetres() {
    InstanceManager::Managers* m = Level();
    return m && m->scoreManager ? m->scoreManager->Metres() : 0;
}

/// The amount `v` holds; 0 when the asset is missing.
inline int64_t ValueOf(LongValue* v) {
    return v ? v->Value() : 0;
}

/// Shows or hides `go` when there is one.
inline void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace SceneLookup
