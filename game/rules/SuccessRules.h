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

/// The result screen's amounts for a flight of `score` that earned `money`, `bonus` and
/// `diamonds`; `highScoreBeat` when it was the best flight yet. Sums are held at 64 bits.
SuccessAmounts ComputeSuccessAmounts(int score, int64_t money, int64_t bonus, int64_t diamonds,
                                     bool highScoreBeat);

/// The experience a flight of `score` gives: `share` of it (economy.json, a tenth), rounded up.
int64_t FlightExperience(int score, double share);

}  // namespace rules
