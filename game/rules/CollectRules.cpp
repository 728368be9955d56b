/*
 * Judges aiming and collecting from plain numbers and keeps no state. AimTolerance sets the cosine
 * OnCourse must beat; that answer and the ShownDistance value then feed Collects and StepsAside.
 */
#include "game/rules/CollectRules.h"

#include <cmath>

namespace rules {

float AimTolerance(float distance, float firstDistance, float loosest, float strictest) {
    // With strictest 0.9, loosest 0.5 and a first distance of 100, having 25 left gives flown 0.75
    // and a tolerance of 0.6.
    float flown = firstDistance > 0 ? 1 - distance / firstDistance : 0;
    flown = flown < 0 ? 0 : (flown > 1 ? 1 : flown);  // held to the approach
    return strictest + (loosest - strictest) * flown;
}

bool OnCourse(float cosine, float tolerance, bool wasOnCourse, bool kept) {
    if (cosine > tolerance) return true;
    return kept && wasOnCourse;
}

int ShownDistance(float worldDistance) {
    return static_cast<int>(std::floor(worldDistance * 5));
}

int CollectBound(int shownPlayerLevel, const CollectTuning& tuning) {
    // Levels and the tuning are small (checked on load), so this stays far inside an int.
    return shownPlayerLevel * tuning.boundPerLevel + tuning.boundBase;
}

bool Collects(int shownDistance, int shownPlayerLevel, bool onCourse, bool collected,
              const CollectTuning& tuning) {
    // With the default tuning, shown level 3 gives a bound of 40: an item at 39 is collected, one
    // at 40 is not yet.
    return !collected && shownDistance < CollectBound(shownPlayerLevel, tuning) && onCourse;
}

bool StepsAside(int shownDistance, bool onCourse, const CollectTuning& tuning) {
    return shownDistance <= tuning.stepAside && onCourse;
}

}  // namespace rules
