#pragma once
// What the garage's prices and upgrade factors come to at a level, as plain functions of the
// designers' coefficients (economy.json): the diamond price of the income and offline upgrades
// (a square of the level), of the part-level upgrade (a power of the level), the money price of
// the next part, and the factor an upgrade level gives. Prices are whole, never negative and
// held at the int limit.

namespace rules {

/// A price that grows with the square of the level: at level 1 `firstCost`, from level 2 on
/// ceil((level x level x perLevelSquared + offset) x scale), worked in single precision.
struct SquarePrice {
    int firstCost = 20;
    float perLevelSquared = 30;
    float offset = -20;
    float scale = 4;
};

/// A price that grows with a power of the level: at level 1 `firstCost`, from level 2 on
/// ceil(level ^ exponent x scale), worked in single precision.
struct PowerPrice {
    int firstCost = 3600;
    float scale = 1920;
    float exponent = 2.1f;
};

/// The money price of the next part: `firstCost` while the part counter stands at 1, then
/// index x index x perIndexSquared + offset.
struct PartPrice {
    int firstCost = 18;
    int perIndexSquared = 13;
    int offset = -10;
};

/// The diamond price of an upgrade standing at `level` (levels below 1 read as 1).
int PriceAt(const SquarePrice& p, int level);
/// The same for a power-of-the-level price.
int PriceAt(const PowerPrice& p, int level);
/// The price of the next part once the part counter stands at `index` (a negative saved index
/// reads as its size; the price is held within 0 and the int limit).
int PriceAt(const PartPrice& p, int index);
/// The factor an upgrade gives at `level`: level x perLevel (0 for a level below 0).
float FactorAt(float perLevel, int level);
/// A price in float rounded up into the int range (NaN and anything below 0: 0).
int CeilToPrice(double value);

}  // namespace rules
