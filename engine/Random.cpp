/*
 * Draws all values from one global state that each Next call advances, so an added or reordered
 * call changes what later callers get.
 */
#include "engine/Random.h"

namespace engine {

namespace {
uint64_t g_state = 0x9E3779B97F4A7C15ull;
}

void Random::InitState(uint64_t seed) {
    g_state = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
}

uint64_t Random::Next() {
    // splitmix64: small, fast and good enough for gameplay randomness.
    uint64_t z = (g_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening to 64 bits keeps the span from overflowing, even from the lowest int to the
    // highest.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Random::value() {
    // The top 24 bits fit a float exactly, and dividing by their maximum makes 1 reachable.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
