#pragma once
// A label that shows a money or diamond balance in its short lettered form and follows every
// change of the balance.
#include <cstdint>

#include "engine/Component.h"
#include "game/core/LiveValue.h"

namespace engine {
class Text;
}

class LetteredValueText : public engine::Component, public BaseValueTextSetter<int64_t> {
public:
    LongValue* value = nullptr;
    engine::Text* text = nullptr;

    /// Rewrites the label from the value.
    void OnValueChanged(bool isInitial) override;

    void OnEnable() override;
    void OnDisable() override;
};
