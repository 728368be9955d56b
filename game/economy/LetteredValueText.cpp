#include "game/economy/LetteredValueText.h"

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "game/economy/CurrencyManager.h"

void LetteredValueText::OnEnable() {
    if (!value) return;
    value->RegisterListener(this);
    OnValueChanged(true);
}

void LetteredValueText::OnDisable() {
    if (value) value->UnregisterListener(this);
    if (_count) _count->Kill();
    _count = {};
}

void LetteredValueText::Show(int64_t amount) {
    _shown = amount;
    // Short amounts stay inside the string's own buffer: no allocation while it counts.
    if (text) text->text = CurrencyManager::GetLetteredCurrency(amount);
}

void LetteredValueText::OnValueChanged(bool isInitial) {
    if (!text || !value) return;
    const int64_t now = value->Value();
    if (_count) _count->Kill();
    _count = {};
    if (isInitial || now <= _shown || !gameObject()->activeInHierarchy()) {
        Show(now);
        return;
    }
    const int64_t from = _shown;
    // The step is worked in double: a gain near the 64-bit limit must not overflow.
    const double gain = static_cast<double>(now) - static_cast<double>(from);
    _count = engine::Tweens::ToValue<float>(0.f, 1.f, kCountSeconds, [this, from, now, gain](float k) {
                 Show(k >= 1 ? now : from + static_cast<int64_t>(gain * static_cast<double>(k)));
             })
                 ->SetEase(engine::Ease::OutCubic)
                 ->SetLink(this);
}
