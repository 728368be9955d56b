#pragma once
// The game's one seeded random generator, so a headless run with a seed repeats exactly.
// Integer ranges exclude the maximum, float ranges include it.
#include <cstdint>

namespace engine {

class Random {
public:
    /// Reseeds the generator.
    static void InitState(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float value();
    /// Raw 64 random bits.
    static uint64_t Next();
};

}  // namespace engine
