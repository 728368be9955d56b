#pragma once
// A star object on a desk slot; it only pops in and sways (nothing in the garage shows it).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Tween.h"

class DeskSlot;

class SlotStar : public engine::Component {
public:
    DeskSlot* deskSlot = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::Vec3 targetRotation{0, 0, 15};
    float duration = 1.f;
    engine::Quat startRotation{1, 0, 0, 0};
    engine::TweenHandle spinTween;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
};
