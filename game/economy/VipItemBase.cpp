/*
 * Shared part of the prize cards: while enabled, a card listens for the tapped box and the
 * estimated range, passes its own taps to onSelected, and can tell where the box stands on screen.
 * The position depends on the slot index and camera stored by the last box tap.
 */
#include "game/economy/VipItemBase.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "game/core/EventManager.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void VipItemBase::OnEnable() {
    _subscriptions += EventManager::OnVipLootBoxClicked.Subscribe(
        Bind<&VipItemBase::OnVipLootBoxClickedHandler>(this));
    _subscriptions +=
        EventManager::OnEstimatedRange.Subscribe(Bind<&VipItemBase::OnEstimatedRangeHandler>(this));
}

void VipItemBase::OnDisable() {
    _subscriptions.Release();
}

void VipItemBase::OnVipLootBoxClickedHandler(SlotVipLootBox*, int index) {
    slotIndex = index;
    _camera = engine::Camera::main();
}

void VipItemBase::OnItemClick() {
    if (onSelected) onSelected(this);
}

engine::Vec3 VipItemBase::GetVipLootBoxPosition() const {
    const DeskController* desk = DeskController::Current();
    // The slot index comes from the tapped box; a box that is no desk slot (-1) has no place.
    if (!_camera || !desk || slotIndex < 0 ||
        slotIndex >= static_cast<int>(desk->deskSlots.size()) || !desk->deskSlots[slotIndex])
        return engine::Vec3(0, 0, 0);
    // Projected at call time, so it follows the camera's present view; callers must treat (0,0,0)
    // as "no place".
    return _camera->WorldToScreenPoint(desk->deskSlots[slotIndex]->transform()->position());
}
