#pragma once
// The one unit every distance the player sees is written in: metres, five to a unit of the
// world (the planet pointer's reading). The rocket's height, its range, the best flight and
// the pointers all go through it, so a planet's remaining distance falls by the metres climbed
// toward it.

namespace rules {

/// Metres shown per unit of the world.
constexpr int kMetresPerUnit = 5;

/// The whole metres shown for `units` of height or distance (rounded down; nothing below 0,
/// held at the int limit; NaN reads as 0).
int MetresFor(double units);

/// The height at which a flight scoring `scorePerUnit` per unit of height reaches `score`
/// (0 when the rate is not above 0).
double HeightOfScore(double score, double scorePerUnit);

}  // namespace rules
