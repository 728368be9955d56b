#include "game/content/FlightOverlayScene.h"

void BuildFlightOverlay(InstanceManager::Managers&, engine::Transform*) {}
