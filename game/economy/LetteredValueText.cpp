#include "game/economy/LetteredValueText.h"

#include "engine/Text.h"
#include "game/economy/CurrencyManager.h"

void LetteredValueText::OnEnable() {
    if (!value) return;
    value->RegisterListener(this);
    OnValueChanged(true);
}

void LetteredValueText::OnDisable() {
    if (value) value->UnregisterListener(this);
}

void LetteredValueText::OnValueChanged(bool) {
    if (text && value) text->text = CurrencyManager::GetLetteredCurrency(value->Value());
}
