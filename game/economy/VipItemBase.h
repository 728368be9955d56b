#pragma once
// One prize card of the VIP popup. The cards remember which desk slot holds the tapped box
// (the coin flights start from there); each kind sets its prize when the popup opens and pays
// it when claimed.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/core/Subscriptions.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine
class SlotVipLootBox;

class VipItemBase : public engine::Component {
public:
    /// Called with this card when the player taps it (the popup selects it).
    std::function<void(VipItemBase*)> onSelected;
    engine::Text* prizeText = nullptr;
    engine::Camera* _camera = nullptr;
    int slotIndex = -1;

    /// Sets the prize for the box just tapped.
    virtual void Initialize() = 0;
    /// The flight's target distance (kept by the kinds that want it).
    virtual void OnEstimatedRangeHandler(float posY) = 0;
    /// Pays the prize; a rewarded claim also reports the claim to analytics.
    virtual void ClaimItem(bool isRewarded) = 0;

    /// Bound to the card: selects it in the popup.
    void OnItemClick();
    /// Screen position of the box's desk slot, through the main camera ((0,0,0) without one).
    engine::Vec3 GetVipLootBoxPosition() const;
    /// Remembers the box's slot and the main camera.
    void OnVipLootBoxClickedHandler(SlotVipLootBox* box, int index);

    void OnEnable() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
