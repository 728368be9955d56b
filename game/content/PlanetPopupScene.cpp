#include "game/content/PlanetPopupScene.h"

void BuildPlanetPopup(InstanceManager::Managers&, engine::Transform*) {}
