#include "game/garage/Signboard.h"

#include <string>

#include "engine/Image.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/Planet.h"
#include "game/garage/InputManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void Signboard::OnEnable() {
    EventManager::OnPlanetedSpawned += Bind<&Signboard::OnPlanetedSpawnedHandler>(this);
}

void Signboard::OnDisable() {
    EventManager::OnPlanetedSpawned -= Bind<&Signboard::OnPlanetedSpawnedHandler>(this);
}

void Signboard::OnPlanetedSpawnedHandler(Planet* currentPlanet, Planet*) {
    if (currentPlanet) {
        if (planetNameTxt) planetNameTxt->text = currentPlanet->planetName;
        if (planetIcon) planetIcon->sprite = currentPlanet->planetIcon;
    }
    InstanceManager::Managers* m = InstanceManager::Managers::instance;
    if (mergeLevelTxt && m && m->inputManager)
        mergeLevelTxt->text = std::to_string(m->inputManager->MergeLevel());
}
