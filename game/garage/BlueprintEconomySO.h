#pragma once
// The data asset of one blueprint: its growth constants and the live multiplier the matching
// part kind reads in flight. Assets outlive scenes, so the flight of a later scene still reads
// the value the garage wrote.
#include "game/rocket/RocketPartType.h"

class BlueprintEconomySO {
public:
    /// The live multiplier, rewritten by the blueprint at load and at each level-up.
    float currentPowerMultiplier = 1;
    /// maxStars of level 1.
    int initialMaxStars = 3;
    /// Growth of maxStars per level.
    float maxStarsMultiplier = 1.4f;
    /// power (percent) of level 1.
    int initialPower = 10;
    /// Growth of power per level.
    float powerMultiplier = 1.5f;

    /// The shared asset of a part kind (heat shield, fuel tank, booster = the engine blueprint).
    static BlueprintEconomySO& Shared(RocketPartType kind);
};
