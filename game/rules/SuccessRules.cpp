/*
 * Picks the money shown after a flight, maps a needle angle to a reward zone, and works out claim
 * and experience amounts. Money sums and products saturate through MoneyRules.
 */
#include "game/rules/SuccessRules.h"

#include <cmath>

#include "game/rules/MoneyRules.h"

namespace rules {

SuccessAmounts ComputeSuccessAmounts(int score, int64_t money, int64_t bonus, int64_t diamonds,
                                     bool highScoreBeat) {
    SuccessAmounts a;
    a.score = score;
    a.money = ShownMoney(money, bonus, highScoreBeat);
    a.diamonds = diamonds;
    return a;
}

int64_t ShownMoney(int64_t money, int64_t bonus, bool highScoreBeat) {
    return highScoreBeat ? SatAdd(money, bonus) : money;
}

ClaimZone ClaimZoneAt(float angle, float centreEdge, float outerEdge) {
    const float a = std::fabs(angle);
    if (a <= centreEdge) return {4, 4};
    // An edge belongs to the inner zone: with edges 10 and 30, -10 pays x4, -30 gives x3 with
    // image 2, and 31 gives x2 with image 1.
    if (a <= outerEdge) return {3, angle < 0 ? 2 : 3};
    return {2, angle < 0 ? 0 : 1};
}

int64_t ClaimAmount(int64_t shown, int multiplier) {
    return SatMul(shown, multiplier);
}

int64_t FlightExperience(int score, double share) {
    // The share is checked on load (at most 10), so a whole int score stays far inside 64 bits.
    return static_cast<int64_t>(std::ceil(score * share));
}

}  // namespace rules
