#pragma once
// A label that shows a money or diamond balance in its short lettered form and follows every
// change of the balance: a gain counts up to the new balance (the coins of a claim fly in
// meanwhile), a loss shows at once. A count cut short by a scene load (a claim that returns to
// the garage) carries on in the new scene's label of the same balance, from where it was, for
// what was left of it; the balance itself is already saved, the label only catches up.
#include <cstdint>
#include <string>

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
    /// Written before the amount (spacing beside an icon); short, so counting stays
    /// allocation-free.
    std::string prefix;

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
    void Count(int64_t from, int64_t to, float seconds);
    int64_t _countTarget = 0;
    float _countEnds = 0;
    int64_t _shown = 0;
    engine::TweenHandle _count;
};
