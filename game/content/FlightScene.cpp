#include "game/content/FlightScene.h"

void BuildFlight(InstanceManager::Managers&) {}
