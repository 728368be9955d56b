#include "game/content/CockpitScene.h"

void BuildCockpit(InstanceManager::Managers&, engine::Transform*) {}
