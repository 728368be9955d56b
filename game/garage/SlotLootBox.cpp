#include "game/garage/SlotLootBox.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/garage/TutorialManager.h"

void SlotLootBox::Start() {
    transform()->SetLocalScale(engine::Vec3(0));
    engine::DOScale(transform(), 1.f, 0.35f);
    startRotation = transform()->localRotation();
    engine::DOLocalRotate(transform(), targetRotation, duration)
        ->SetLoops(-1, engine::LoopType::Yoyo)
        ->SetEase(engine::Ease::InOutSine);
}

void SlotLootBox::OnDestroy() {
    engine::Tweens::Kill(transform());
}

void SlotLootBox::ShowSlotPart() {
    if (TutorialManager* tutorial = TutorialManager::Current()) {
        TutorialStates s = tutorial->TutorialState();
        if (s != TutorialStates::Idle && s != TutorialStates::OpenUpgradePanel &&
            s != TutorialStates::Finished)
            tutorial->SwitchTutorialState(TutorialStates::Merge);
    }
    if (deskSlot) deskSlot->Initialize(RocketPartType::Empty, 0);
    engine::Ref<SlotLootBox> self(this);
    engine::DOShakePosition(transform(), 0.2f, 0.2f, 20, 90, true)->OnComplete([self] {
        SlotLootBox* box = self.get();
        if (!box) return;
        box->gameObject()->SetActive(false);
        if (box->confetti) box->confetti->Play();
        if (DeskController* desk = DeskController::Current())
            desk->AddPart(desk->IndexOf(box->deskSlot), true);
    });
}
