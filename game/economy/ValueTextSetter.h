#pragma once
// A label bound to a live value: it shows prefix + value + postfix and is rewritten on every
// change of the value while the component is enabled. Money and diamond balances read in the
// short lettered form; a label may show the player's level instead. The text goes through the
// SubUIText of the same object, so a screen can also address the label by name.
//
// The live value's listener interface is BaseValueTextSetter<T> (LiveValue.h); this is the
// scene component built on it. Forms: IntValueTextSetter, LongValueTextSetter,
// FloatValueTextSetter.
#include <string>

#include "engine/Component.h"
#include "game/core/LiveValue.h"

class SubUIText;

template <class T>
class ValueTextSetter : public engine::Component, public BaseValueTextSetter<T> {
public:
    /// Text before the value (may be empty).
    std::string prefix;
    /// The live value shown.
    BaseLiveValue<T>* variable = nullptr;
    /// Text after the value (may be empty).
    std::string postfix;
    /// Show the value in the short lettered form of money amounts (1234 -> "1.23K").
    bool isLetteredCurrency = false;
    /// Show the player's level + 1 instead of the value (the value's changes still refresh).
    bool isUserLevel = false;

    /// Rewrites the label; an animated change (true) is left to whoever animates it.
    void OnValueChanged(bool animated) override;
    /// The text the label shows for the value now.
    std::string ComposeText();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

protected:
    std::string _builder;
    SubUIText* _text = nullptr;
};

extern template class ValueTextSetter<int>;
extern template class ValueTextSetter<int64_t>;
extern template class ValueTextSetter<float>;
