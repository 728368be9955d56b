#pragma once
// What the result screen of a flight that ended well shows, as plain values. The amounts are
// in the balances already when the screen opens; the screen only counts up to them.
#include <cstdint>

namespace rules {

/// The numbers the result screen counts up to.
struct SuccessAmounts {
    /// The distance flown (metres, the flight's score).
    int score = 0;
    /// The money shown: the flight's money, with its bonus after a new best flight.
    int64_t money = 0;
    /// The flight's diamonds.
    int64_t diamonds = 0;
};

/// The money the result screen shows for a flight's `money` and `bonus`: the bonus counts after
/// a new best flight (`highScoreBeat`). Held at 64 bits.
int64_t ShownMoney(int64_t money, int64_t bonus, bool highScoreBeat);

/// The result screen's amounts for a flight of `score` that earned `money`, `bonus` and
/// `diamonds`; `highScoreBeat` when it was the best flight yet. Sums are held at 64 bits.
SuccessAmounts ComputeSuccessAmounts(int score, int64_t money, int64_t bonus, int64_t diamonds,
                                     bool highScoreBeat);

/// The reward arc's zone under the needle: the multiplier it pays and the zone's picture
/// (0 and 1: the x2 zones left and right, 2 and 3: the x3 zones, 4: the x4 in the middle).
struct ClaimZone {
    int multiplier = 2;
    int image = 0;
};

/// The zone at the needle's `angle` in degrees (0: the middle, negative: left): x4 up to
/// `centreEdge` either side, x3 up to `outerEdge`, x2 beyond.
ClaimZone ClaimZoneAt(float angle, float centreEdge, float outerEdge);

/// What a claim of `multiplier` pays in all for the `shown` amount, held at 64 bits.
int64_t ClaimAmount(int64_t shown, int multiplier);

/// The experience a flight of `score` gives: `share` of it (economy.json, a tenth), rounded up.
int64_t FlightExperience(int score, double share);

}  // namespace rules
