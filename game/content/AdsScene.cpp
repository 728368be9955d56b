#include "game/content/AdsScene.h"

void BuildAds(InstanceManager::Managers&, engine::Transform*) {}
