#include "game/content/PlanetScene.h"

void BuildPlanets(InstanceManager::Managers&) {}
