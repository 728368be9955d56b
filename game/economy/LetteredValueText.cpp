#include "game/economy/LetteredValueText.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "game/economy/CurrencyManager.h"

namespace {
// The count a label of a balance left unfinished when it went away (a scene load).
struct CarriedCount {
    const void* engine = nullptr;
    const LongValue* value = nullptr;
    int64_t shown = 0;
    int64_t target = 0;
    float until = 0;  // unscaled time the count would have ended
};
CarriedCount s_carried;
}  // namespace

void LetteredValueText::OnEnable() {
    if (!value) return;
    value->RegisterListener(this);
    const CarriedCount& c = s_carried;
    const float now = engine::Time::unscaledTime();
    if (c.engine == &engine::Engine::Current() && c.value == value && text &&
        value->Value() == c.target && c.shown < c.target && now < c.until) {
        Show(c.shown);
        Count(c.shown, c.target, c.until - now);
        return;
    }
    OnValueChanged(true);
}

void LetteredValueText::OnDisable() {
    if (value) value->UnregisterListener(this);
    if (_count) {
        if (_shown < _countTarget && engine::Time::unscaledTime() < _countEnds)
            s_carried = {&engine::Engine::Current(), value, _shown, _countTarget, _countEnds};
        _count->Kill();
    }
    _count = {};
}

void LetteredValueText::Show(int64_t amount) {
    _shown = amount;
    // Short amounts stay inside the string's own buffer: no allocation while it counts.
    if (!text) return;
    if (prefix.empty()) {
        text->text = CurrencyManager::GetLetteredCurrency(amount);
        return;
    }
    text->text = prefix;
    text->text += CurrencyManager::GetLetteredCurrency(amount);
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
    Count(_shown, now, kCountSeconds);
}

void LetteredValueText::Count(int64_t from, int64_t to, float seconds) {
    if (_count) _count->Kill();
    _countTarget = to;
    _countEnds = engine::Time::unscaledTime() + seconds;
    // The step is worked in double: a gain near the 64-bit limit must not overflow.
    const double gain = static_cast<double>(to) - static_cast<double>(from);
    _count = engine::Tweens::ToValue<float>(
                 0.f, 1.f, seconds,
                 [this, from, to, gain](float k) {
                     Show(k >= 1 ? to : from + static_cast<int64_t>(gain * static_cast<double>(k)));
                 })
                 ->SetEase(engine::Ease::OutCubic)
                 ->SetLink(this);
}
