#include "game/content/IndicatorScene.h"

void BuildIndicators(InstanceManager::Managers&, engine::Transform*) {}
