/*
 * Pops the box in, sways it, and on a touch shakes it away before handing over to onOpened.
 */
#include "game/garage/SlotLootBox.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/rocket/Slot.h"

using Orrinth::Manager::EventManager;

void SlotLootBox::Start() {
    transform()->SetLocalScale(engine::Vec3(0));
    engine::DOScale(transform(), 1.f, 0.35f);
    startRotation = transform()->localRotation();
    engine::DOLocalRotate(transform(), targetRotation, duration)
        ->SetLoops(-1, engine::LoopType::Yoyo)
        ->SetEase(engine::Ease::InOutSine);
}

void SlotLootBox::OnDestroy() {
    // The sway loops forever (-1), so it has to be stopped before its transform goes.
    engine::Tweens::Kill(transform());
}

void SlotLootBox::ShowSlotPart() {
    EventManager::OnLootBoxOpened.Raise();
    // Emptied before the shake: GrabRocketPart opens a box only while the slot's state is LootBox.
    if (deskSlot) deskSlot->Initialize(RocketPartType::Empty, 0);
    // The box may be destroyed before the shake ends, so the callback checks a Ref.
    engine::Ref<SlotLootBox> self(this);
    engine::DOShakePosition(transform(), 0.2f, 0.2f, 20, 90, true)->OnComplete([self] {
        SlotLootBox* box = self.get();
        if (!box) return;
        box->gameObject()->SetActive(false);
        if (box->confetti) box->confetti->Play();
        if (box->onOpened) box->onOpened();
    });
}
