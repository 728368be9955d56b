#include "game/content/ScreensScene.h"

void BuildScreens(InstanceManager::Managers&, engine::Transform*) {}
