/*
 * Turns a live value into label text and writes it through the SubUIText found in Awake. Enabling
 * registers the label as a listener, so a change of the value reaches OnValueChanged, which
 * composes the text afresh; disabling unregisters it. Small overloads for int, int64_t and float
 * let one template body serve the three value types.
 */
#include "game/economy/ValueTextSetter.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/core/SaveManager.h"
#include "game/core/SubUIText.h"
#include "game/economy/CurrencyManager.h"

using GameData::Scripts::Managers::SaveManager;

namespace {

std::string Decimal(int v) {
    return std::to_string(v);
}
std::string Decimal(int64_t v) {
    return std::to_string(v);
}
// %g keeps six significant digits and drops trailing zeros: 2.50 gives "2.5", 1234567 gives
// "1.23457e+06".
std::string Decimal(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// The whole part of the amount, as the lettered form takes it. A float beyond the 64-bit range
// (or not a number) cannot be an amount: logged, shown as 0.
int64_t WholeAmount(int v) {
    return v;
}
int64_t WholeAmount(int64_t v) {
    return v;
}
int64_t WholeAmount(float v) {
    // Casting a float beyond the int64_t range is undefined, so the bound sits just under 2^63
    // (about 9.22e18). What passes is cut toward zero: 12.9 becomes 12.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18f) {
        engine::Log::Warn(
            engine::Format("amount %s cannot be lettered; shown as 0", Decimal(v).c_str()));
        return 0;
    }
    return static_cast<int64_t>(v);
}

}  // namespace

template <class T>
void ValueTextSetter<T>::Awake() {
    _text = GetComponent<SubUIText>();
    if (!_text)
        engine::Log::Error(engine::Format(
            "value label \"%s\" has no SubUIText on its object; it shows nothing", name().c_str()));
    if (!variable)
        engine::Log::Error(engine::Format("value label \"%s\" has no live value; it shows nothing",
                                          name().c_str()));
}

template <class T>
void ValueTextSetter<T>::OnEnable() {
    _builder.clear();
    if (variable) variable->RegisterListener(this);
    // The value may have changed while the label was disabled and not listening, so it is redrawn
    // now.
    OnValueChanged(false);
}

template <class T>
void ValueTextSetter<T>::Start() {
    OnValueChanged(false);
}

template <class T>
void ValueTextSetter<T>::OnDisable() {
    if (variable) variable->UnregisterListener(this);
}

template <class T>
std::string ValueTextSetter<T>::ComposeText() {
    _builder.clear();
    _builder += prefix;
    // The lettered form wins when both flags are set.
    if (isLetteredCurrency) {
        _builder +=
            CurrencyManager::GetLetteredCurrency(variable ? WholeAmount(variable->Value()) : 0);
    } else if (isUserLevel) {
        _builder += std::to_string(SaveManager::GetInt(SaveManager::UserLevel, 0) + 1);
    } else {
        _builder += variable ? Decimal(variable->Value()) : std::string("0");
    }
    _builder += postfix;
    return _builder;
}

template <class T>
void ValueTextSetter<T>::OnValueChanged(bool animated) {
    if (animated) return;
    // A level label needs a live value too: without one it stops here and keeps its old text.
    if (!variable || !_text) return;
    _text->SetValue(ComposeText());
}

// The header declares these three forms extern, so their code is generated here; another value
// type needs a line in both places.
template class ValueTextSetter<int>;
template class ValueTextSetter<int64_t>;
template class ValueTextSetter<float>;
