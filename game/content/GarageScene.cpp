#include "game/content/GarageScene.h"

void BuildGarage(InstanceManager::Managers&) {}
