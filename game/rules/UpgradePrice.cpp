#include "game/rules/UpgradePrice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rules {

int CeilToPrice(double value) {
    if (!(value == value)) return 0;  // NaN
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::ceil(value), 0.0, hi));
}

int PriceAt(const SquarePrice& p, int level) {
    if (level <= 1) return std::max(0, p.firstCost);
    // The square in double (a saved level near the int limit goes far past 32 bits), the
    // designers' arithmetic in float, then up to a whole price held at the int limit.
    const double i = level;
    const double raw =
        (i * i * static_cast<double>(p.perLevelSquared) + static_cast<double>(p.offset)) *
        static_cast<double>(p.scale);
    return CeilToPrice(static_cast<double>(static_cast<float>(raw)));
}

int PriceAt(const PowerPrice& p, int level) {
    if (level <= 1) return std::max(0, p.firstCost);
    return CeilToPrice(
        static_cast<double>(std::pow(static_cast<float>(level), p.exponent) * p.scale));
}

int PriceAt(const PartPrice& p, int index) {
    if (index == 1) return std::max(0, p.firstCost);
    // Any index beyond 50 000 already gives the largest price of every sane coefficient, so
    // bound it first and the 64-bit product can never overflow.
    const int64_t i =
        std::clamp<int64_t>(index < 0 ? -static_cast<int64_t>(index) : index, 0, 50000);
    const int64_t price = i * i * p.perIndexSquared + p.offset;
    return static_cast<int>(std::clamp<int64_t>(price, 0, std::numeric_limits<int>::max()));
}

float FactorAt(float perLevel, int level) {
    return level < 0 ? 0.f : static_cast<float>(level) * perLevel;
}

}  // namespace rules
