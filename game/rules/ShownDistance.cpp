/*
 * Turns world units into whole metres and scores into heights, with NaN giving 0 in both.
 */
#include "game/rules/ShownDistance.h"

#include <cmath>
#include <limits>

namespace rules {

int MetresFor(double units) {
    const double m = std::floor(units * kMetresPerUnit);
    if (!(m > 0)) return 0;  // below the ground, or NaN
    constexpr double hi = std::numeric_limits<int>::max();
    // The limit is tested before the cast, which would be undefined for a larger or infinite
    // value.
    return m >= hi ? std::numeric_limits<int>::max() : static_cast<int>(m);
}

double HeightOfScore(double score, double scorePerUnit) {
    if (!(scorePerUnit > 0) || !std::isfinite(scorePerUnit) || !(score == score)) return 0;
    return score / scorePerUnit;
}

}  // namespace rules
