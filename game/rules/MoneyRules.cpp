/*
 * Flight pay is worked out in float and made whole by three rounding helpers that share one clamp;
 * the sums and products of whole amounts then go through the saturating functions.
 * ComputeFlightEarnings gives a flight's own amounts, and ComputeClaimExtra takes such amounts and
 * returns only what a multiplied claim adds on top. Nothing here keeps state.
 */
#include "game/rules/MoneyRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rules {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

int ClampToInt(double v) {
    if (!(v == v)) return 0;  // NaN
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Both int limits are exact in double, so after the clamp the cast is defined; casting an
    // out-of-range double would not be.
    return static_cast<int>(std::clamp(v, lo, hi));
}

}  // namespace

int64_t SatAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which
    // limit was passed.
    return b > 0 ? kMax : kMin;
}

int64_t SatSub(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    return b < 0 ? kMax : kMin;
}

int64_t SatMul(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    // A zero operand cannot overflow, so equal signs here mean a product past the upper limit.
    return (a < 0) == (b < 0) ? kMax : kMin;
}

int FloorToInt(float v) {
    return ClampToInt(std::floor(static_cast<double>(v)));
}

int CeilToInt(float v) {
    return ClampToInt(std::ceil(static_cast<double>(v)));
}

int RoundToInt(float v) {
    return ClampToInt(std::nearbyint(static_cast<double>(v)));
}

FlightEarnings ComputeFlightEarnings(const FlightEarningsInput& in) {
    FlightEarnings e;
    e.money = FloorToInt(((in.dollarCurve * in.income) * in.remote) * in.dollarMultiply);
    if (in.firstFlight) e.money = SatAdd(e.money, in.tuning.firstFlightExtra);
    // The bonus is taken after the first-flight extra: with the default tuning, 0 earned becomes
    // 50, the bonus 5 and the credit 55.
    e.bonus = CeilToInt(static_cast<float>(e.money) * in.tuning.bonusShare);
    e.diamonds = RoundToInt(in.diamondMultiply * (in.diamondCurve * static_cast<float>(e.money)));
    e.credit = SatAdd(e.money, e.bonus);
    if (in.firstFlight) e.credit = std::max<int64_t>(e.credit, in.tuning.firstFlightMinimum);
    return e;
}

ClaimExtra ComputeClaimExtra(int multiplier, int64_t money, int64_t bonus, int64_t diamonds,
                             float remoteDiamondMultiplier) {
    ClaimExtra c;
    const int64_t a = SatAdd(money, bonus);
    // With multiplier 3, money 100 and bonus 10, a is 110 and the extra 330 - 110 = 220.
    c.money = SatSub(SatMul(multiplier, a), a);
    const int64_t d = SatSub(SatMul(multiplier, diamonds), diamonds);
    c.diamonds = RoundToInt(remoteDiamondMultiplier * static_cast<float>(d));
    return c;
}

}  // namespace rules
