#pragma once
// The VIP box on a desk slot: touching it opens the VIP reward choice.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "game/core/Subscriptions.h"

class DeskSlot;

class SlotVipLootBox : public engine::Component {
public:
    DeskSlot* deskSlot = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::Vec3 targetRotation{0, 0, 15};
    float duration = 1.f;
    engine::Quat startRotation{1, 0, 0, 0};
    /// The index of the box's slot among the desk's slots (the desk sets it; -1: none).
    int slotIndex = -1;

    /// Opens the box: raises OnVipLootBoxClicked with this box and its slot index.
    void ShowSlotPart();
    /// Only the claimed box shakes and hides.
    void OnVipPopupClaimedHandler(SlotVipLootBox* box);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
