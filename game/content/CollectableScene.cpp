#include "game/content/CollectableScene.h"

void BuildCollectables(InstanceManager::Managers&, engine::Transform*) {}
