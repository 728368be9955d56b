#include "game/content/UpgradeScene.h"

void BuildUpgrades(InstanceManager::Managers&, engine::Transform*) {}
