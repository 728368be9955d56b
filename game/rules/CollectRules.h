#pragma once
// When an item in the sky counts as on course and when it is collected, as plain values. The
// item's pointer paints itself from the same answer the item closes in by: green and straight
// at the rocket while on course, red and only level with it otherwise.
namespace rules {

/// The designers' numbers of collecting (collectables.json).
struct CollectTuning {
    /// The collect bound: `boundBase` metres plus `boundPerLevel` per shown player level.
    int boundBase = 25;
    int boundPerLevel = 5;
    /// The shown distance from which an on-course pointer steps aside for the last stretch.
    int stepAside = 60;
};

/// How far the rocket's nose must point at an item: the cosine it must beat, loosening from
/// `strictest` at the start of the approach to `loosest` at the item, by the share of the
/// first distance `firstDistance` already flown (`distance` is what is left; a first distance
/// of 0 keeps the strictest).
float AimTolerance(float distance, float firstDistance, float loosest, float strictest);

/// Whether the item is on course: the cosine between the rocket's nose and the direction to the
/// item beats `tolerance`; once the pointer has stepped aside for the last stretch (`kept`), an
/// item that was on course stays so.
bool OnCourse(float cosine, float tolerance, bool wasOnCourse, bool kept);

/// The distance a pointer shows for `worldDistance` (five metres per world unit, whole).
int ShownDistance(float worldDistance);

/// The shown distance below which an on-course item is collected: the base plus so much per
/// player level (the shown level, one more than the stored one); 25 + 5 per level as shipped.
int CollectBound(int shownPlayerLevel, const CollectTuning& tuning);

/// Whether the item is collected now: not yet collected, on course and nearer than the bound.
bool Collects(int shownDistance, int shownPlayerLevel, bool onCourse, bool collected,
              const CollectTuning& tuning);

/// Whether the pointer steps aside for the last stretch: on course and within the step-aside
/// distance (60 m as shipped).
bool StepsAside(int shownDistance, bool onCourse, const CollectTuning& tuning);

}  // namespace rules
