#pragma once
// The VIP popup: three prize cards (part, money, diamonds) for the tapped VIP box. One chosen
// card is free; a rewarded video pays all three. Either claim empties the box's desk slot.
#include <vector>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

namespace engine {
class Animator;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class SlotVipLootBox;
class VipItemBase;

class VipPopupController : public engine::Component {
public:
    VipItemBase* _selectedVipItemBase = nullptr;
    std::vector<VipItemBase*> vipItems;
    /// The panel closed after a claim and the one opened for a box (the same panel here).
    engine::GameObject* vipPopup = nullptr;
    engine::GameObject* popupController = nullptr;
    engine::Animator* notReadyAnimator = nullptr;
    engine::Text* warningText = nullptr;
    SlotVipLootBox* _currentVipLootBox = nullptr;
    int _slotIndex = -1;
    engine::RectTransform* claimAllButton = nullptr;
    engine::RectTransform* claimButton = nullptr;
    engine::RectTransform* notReady = nullptr;

    /// Claim all three prizes after a rewarded video; "NotReady" when none can be shown.
    void ClickRewarded();
    /// Claim the selected card; without one, the warning animation.
    void ClickClaim();
    /// What a finished video pays: every card, as a rewarded claim.
    void OnRewardedFinished();
    /// Selects a card and brings the claim buttons in.
    void SetSelectedVipItemBase(VipItemBase* itemBase);
    /// Whether the popup is showing.
    bool IsPopupOpen() const;
    /// Opens the popup for the tapped box.
    void OnVipLootBoxClickedHandler(SlotVipLootBox* box, int slotIndex);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HideButtons();
    void ConsumeBox();
    void BurstAtBox(const VipItemBase* item);
    void KillButtonTweens();
    void OpenPopup(engine::GameObject* popup, bool isSound);
    void ClosePopup(engine::GameObject* popup, bool isSound);

    engine::TweenHandle _claimAllTween, _claimTween, _notReadyTween, _popupTween;
    bool _open = false;
    Orrinth::Core::Subscriptions _subscriptions;
};
