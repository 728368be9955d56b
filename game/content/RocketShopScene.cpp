#include "game/content/RocketShopScene.h"

void BuildRocketShop(InstanceManager::Managers&, engine::Transform*) {}
