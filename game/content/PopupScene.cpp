#include "game/content/PopupScene.h"

void BuildPopups(InstanceManager::Managers&, engine::Transform*) {}
