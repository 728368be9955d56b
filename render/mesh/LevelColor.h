#pragma once
// The colour of each drawn part level (1..PartMeshes::kDrawnLevels): a ramp from plain steel
// through the rainbow to deep gem tones and a bright top level, so a part's level reads at a glance
// on the desk, on the rocket and on its icon.
#include "engine/Math.h"

namespace render {

/// Colour of a part level; levels outside the drawn ones take the nearest end of the
/// ramp.
engine::Color LevelColor(int level);

}  // namespace render
