/*
 * Stores the fill fraction, catching NaN before the clamp because NaN fails every ordered
 * comparison.
 */
#include "engine/Image.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

void Image::SetFillAmount(float v) {
    if (std::isnan(v)) {
        Log::Warn(Format("image \"%s\": fill amount is not a number; set to 0", name().c_str()));
        v = 0;
    }
    _fillAmount = Clamp01(v);
}

}  // namespace engine
