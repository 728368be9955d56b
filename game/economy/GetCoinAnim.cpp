/*
 * Floats a "+amount" label up while shrinking it, then destroys its object when the shrink
 * completes.
 */
#include "game/economy/GetCoinAnim.h"

#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/economy/CurrencyManager.h"

void GetCoinAnim::SetText(int coinAmount) {
    if (text) text->text = "+" + CurrencyManager::GetLetteredCurrency(coinAmount);
}

void GetCoinAnim::Start() {
    // Rise a little and shrink away, then remove the label.
    engine::Transform* t = transform();
    engine::DOLocalMoveY(t, t->localPosition().y + 1.2f, kLifetime);
    engine::DOScale(t, 0.6f, kLifetime)->OnComplete([this] { DestroyMe(); });
}

void GetCoinAnim::OnDisable() {
    // The completion callback holds this label's pointer, so the tweens must not outlive it.
    engine::Tweens::Kill(transform());
}

void GetCoinAnim::DestroyMe() {
    engine::Destroy(gameObject());
}
