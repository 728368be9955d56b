/*
 * Pops in and sways like the loot box, but opens in two steps. A touch just raises the click event
 * with this box and its slot index; the shake and hiding wait for the claim event.
 */
#include "game/garage/SlotVipLootBox.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void SlotVipLootBox::OnEnable() {
    _subscriptions += EventManager::OnVipPopupClaimed.Subscribe(
        Bind<&SlotVipLootBox::OnVipPopupClaimedHandler>(this));
}

void SlotVipLootBox::OnDisable() {
    _subscriptions.Release();
}

void SlotVipLootBox::Start() {
    transform()->SetLocalScale(engine::Vec3(0));
    engine::DOScale(transform(), 1.f, 0.35f);
    startRotation = transform()->localRotation();
    engine::DOLocalRotate(transform(), targetRotation, duration)
        ->SetLoops(-1, engine::LoopType::Yoyo)
        ->SetEase(engine::Ease::InOutSine);
}

void SlotVipLootBox::OnDestroy() {
    engine::Tweens::Kill(transform());
}

void SlotVipLootBox::ShowSlotPart() {
    EventManager::OnVipLootBoxClicked.Raise(this, slotIndex);
}

void SlotVipLootBox::OnVipPopupClaimedHandler(SlotVipLootBox* box) {
    // Enabled VIP boxes all receive the claim, so the others must drop out here.
    if (box != this) return;
    engine::Ref<SlotVipLootBox> self(this);
    engine::DOShakePosition(transform(), 0.2f, 0.2f, 20, 90, true)->OnComplete([self] {
        SlotVipLootBox* b = self.get();
        // The box may have been destroyed during the shake; the Ref then gives null.
        if (!b) return;
        b->gameObject()->SetActive(false);
        if (b->confetti) b->confetti->Play();
    });
}
