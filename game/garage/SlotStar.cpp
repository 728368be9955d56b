/*
 * Pops the star in whenever it is enabled, while the endless sway is started once, in Start.
 */
#include "game/garage/SlotStar.h"

#include "engine/GameObject.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"

void SlotStar::OnEnable() {
    transform()->SetLocalScale(engine::Vec3(0));
    engine::DOScale(transform(), 10.f, 0.35f);
}

void SlotStar::Start() {
    startRotation = transform()->localRotation();
    spinTween = engine::DOLocalRotate(transform(), targetRotation, duration)
                    ->SetLoops(-1, engine::LoopType::Yoyo)
                    ->SetEase(engine::Ease::InOutSine);
}

void SlotStar::OnDestroy() {
    // The handle is empty if the star is destroyed before Start ran.
    if (spinTween) spinTween->Kill();
}
