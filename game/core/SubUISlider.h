#pragma once
// A screen sub-element over a slider.
#include "engine/Slider.h"
#include "game/core/SubUIBase.h"

class SubUISlider : public SubUIBase<float, engine::Slider> {
public:
    /// The slider's value becomes `value`.
    void SetValue(float value) override;
};
