#pragma once
// The loot box on a desk slot: touching it frees the slot and spawns a random part into it.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"

class Slot;

class SlotLootBox : public engine::Component {
public:
    /// The desk slot the box stands on.
    Slot* deskSlot = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::Vec3 targetRotation{0, 0, 15};
    float duration = 1.f;
    engine::Quat startRotation{1, 0, 0, 0};
    /// What the desk does once the box has shaken and gone: spawns a random part into the box's
    /// slot. The desk sets it; none: the slot stays empty.
    std::function<void()> onOpened;

    /// Opens the box (the player touched it): raises OnLootBoxOpened, empties the slot, shakes
    /// the box away, then calls onOpened.
    void ShowSlotPart();

    void Start() override;
    void OnDestroy() override;
};
