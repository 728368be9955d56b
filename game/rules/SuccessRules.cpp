#include "game/rules/SuccessRules.h"

#include <cmath>

#include "game/rules/MoneyRules.h"

namespace rules {

SuccessAmounts ComputeSuccessAmounts(int score, int64_t money, int64_t bonus, int64_t diamonds,
                                     bool highScoreBeat) {
    SuccessAmounts a;
    a.score = score;
    a.money = highScoreBeat ? SatAdd(money, bonus) : money;
    a.diamonds = diamonds;
    return a;
}

int64_t FlightExperience(int score, double share) {
    // The share is checked on load (at most 10), so a whole int score stays far inside 64 bits.
    return static_cast<int64_t>(std::ceil(score * share));
}

}  // namespace rules
