#include "game/content/ProgressScene.h"

void BuildProgress(InstanceManager::Managers&, engine::Transform*) {}
