#pragma once
// A label that shows a money or diamond balance in its short lettered form and follows every
// change of the balance: a gain counts up to the new balance (the coins of a claim fly in
// meanwhile), a loss shows at once.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "game/core/LiveValue.h"

namespace engine {
class Text;
}

class LetteredValueText : public engine::Component, public BaseValueTextSetter<int64_t> {
public:
    LongValue* value = nullptr;
    engine::Text* text = nullptr;

    /// Seconds a gain takes to count up.
    static constexpr float kCountSeconds = 0.8f;

    /// Rewrites the label from the value; a gain counts up from what the label shows.
    void OnValueChanged(bool isInitial) override;
    /// The amount the label shows now.
    int64_t Shown() const { return _shown; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int64_t amount);
    int64_t _shown = 0;
    engine::TweenHandle _count;
};
