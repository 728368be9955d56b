#include "game/content/BlueprintScene.h"

void BuildBlueprints(InstanceManager::Managers&, engine::Transform*) {}
