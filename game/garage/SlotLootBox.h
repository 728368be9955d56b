#pragma once
// The loot box on a desk slot: touching it frees the slot and spawns a random part into it.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"

class DeskSlot;

class SlotLootBox : public engine::Component {
public:
    DeskSlot* deskSlot = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::Vec3 targetRotation{0, 0, 15};
    float duration = 1.f;
    engine::Quat startRotation{1, 0, 0, 0};

    /// Opens the box (the player touched it).
    void ShowSlotPart();

    void Start() override;
    void OnDestroy() override;
};
