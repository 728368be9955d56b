#pragma once
// The highest part level of one part kind that a planet announces to the player.
#include "game/rocket/ComponentType.h"

struct ComponentMaxLevel {
    ComponentType componentType = ComponentType::Booster;
    int maxLevel = 0;
};
