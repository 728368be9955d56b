/*
 * Refreshes the sign from the planet-spawned event, to which it listens while enabled. Widgets are
 * checked one by one, so a sign that lacks some of them still fills in the rest.
 */
#include "game/garage/Signboard.h"

#include <string>

#include "engine/Image.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/Strings.h"
#include "game/flight/Planet.h"
#include "game/garage/InputManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void Signboard::OnEnable() {
    _subscriptions +=
        EventManager::OnPlanetedSpawned.Subscribe(Bind<&Signboard::OnPlanetedSpawnedHandler>(this));
}

void Signboard::OnDisable() {
    _subscriptions.Release();
}

void Signboard::OnPlanetedSpawnedHandler(Planet* currentPlanet, Planet*) {
    if (currentPlanet) {
        if (planetNameTxt) planetNameTxt->text = Strings::Get(currentPlanet->planetName);
        if (planetIcon) planetIcon->sprite = currentPlanet->planetIcon;
    }
    // The merge cap does not depend on the planet; without managers or input manager the label
    // keeps its old text.
    InstanceManager::Managers* m = InstanceManager::Managers::instance;
    if (mergeLevelTxt && m && m->inputManager)
        mergeLevelTxt->text = std::to_string(m->inputManager->MergeLevel());
}
