/*
 * Hands the value to the slider, fetched here if Awake has not run.
 */
#include "game/core/SubUISlider.h"

void SubUISlider::SetValue(float value) {
    if (!component) component = GetComponent<engine::Slider>();
    if (component) component->SetValue(value);
}
