#pragma once
// Money as plain values: sums that stop at the 64-bit limits instead of wrapping, the designers'
// float-to-whole conversions, what a flight pays and what a multiplied claim adds.
#include <cstdint>

namespace rules {

/// a + b, held at the 64-bit limits (a balance from an edited save may sit near them).
int64_t SatAdd(int64_t a, int64_t b);
/// a - b, held at the 64-bit limits.
int64_t SatSub(int64_t a, int64_t b);
/// a x b, held at the 64-bit limits.
int64_t SatMul(int64_t a, int64_t b);

/// `v` rounded down into the int range (NaN: 0), as the earnings curves are read.
int FloorToInt(float v);
/// `v` rounded up into the int range (NaN: 0).
int CeilToInt(float v);
/// `v` rounded to the nearest whole number, halves to the even one, into the int range.
int RoundToInt(float v);

/// The designers' numbers of a flight's pay (economy.json "earnings").
struct EarningsTuning {
    /// The bonus on top of a flight's money, as a share of it (rounded up).
    float bonusShare = 0.1f;
    /// What the first flights add to their money, and the least they pay in all.
    int64_t firstFlightExtra = 50;
    int64_t firstFlightMinimum = 51;
};

/// What a flight's score turns into, before any claim.
struct FlightEarningsInput {
    /// The money curve at the flight's score, and the diamonds per coin curve there.
    float dollarCurve = 0;
    float diamondCurve = 0;
    /// The income upgrade's multiplier and the remote earnings multiplier.
    float income = 1;
    float remote = 1;
    /// 2 after a landing, else 1; for money and for diamonds.
    float dollarMultiply = 1;
    float diamondMultiply = 1;
    /// The player's first flights (the saved FirstLoad below 2) pay at least a starting sum.
    bool firstFlight = false;
    EarningsTuning tuning;
};

/// The flight's amounts: what the result screen shows and what goes into the balances.
struct FlightEarnings {
    /// The flight's money, its bonus (a tenth, rounded up) and its diamonds.
    int64_t money = 0;
    int64_t bonus = 0;
    int64_t diamonds = 0;
    /// What the money balance gets: money + bonus (at least the minimum on a first flight).
    int64_t credit = 0;
};

/// The amounts of a flight: money = floor(curve x income x remote x multiply) (+ the extra on a
/// first flight), bonus = ceil(money x bonus share), diamonds = round(multiply x diamond curve x
/// money); sums held at the 64-bit limits.
FlightEarnings ComputeFlightEarnings(const FlightEarningsInput& in);

/// What a claim of `multiplier` times adds to the balances, the flight's own amounts being in
/// them already.
struct ClaimExtra {
    int64_t money = 0;
    int64_t diamonds = 0;
};

/// The extra of a claim: (multiplier - 1) x (money + bonus) coins, and (multiplier - 1) x
/// diamonds scaled by the remote diamond multiplier, rounded; all held at the 64-bit limits.
ClaimExtra ComputeClaimExtra(int multiplier, int64_t money, int64_t bonus, int64_t diamonds,
                             float remoteDiamondMultiplier);

}  // namespace rules
