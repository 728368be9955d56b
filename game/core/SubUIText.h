#pragma once
// A screen sub-element over a text label.
#include <string>

#include "engine/Text.h"
#include "game/core/SubUIBase.h"

class SubUIText : public SubUIBase<std::string, engine::Text> {
public:
    /// The label's text becomes `value`.
    void SetValue(std::string value) override;
};
