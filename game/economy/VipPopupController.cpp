/*
 * Runs the VIP popup from the box tap to the claim. A tap stores the box and slot, prepares the
 * cards and opens the panel; selecting a card scales the claim buttons in. Both ways of claiming
 * then hide the buttons, empty the slot, pay, play one burst and raise OnVipPopupClaimed, and the
 * panel closes once the claim button has shrunk. The tween handles and the open flag are shared
 * state, so a running tween is killed before another takes its handle.
 */
#include "game/economy/VipPopupController.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/SaveTransaction.h"
#include "game/economy/RewardBurst.h"
#include "game/economy/VipItemBase.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/rocket/GarageLinks.h"
#include "game/services/AdsManager.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RefusalMessage.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};
}  // namespace

void VipPopupController::OnEnable() {
    _subscriptions += EventManager::OnVipLootBoxClicked.Subscribe(
        Bind<&VipPopupController::OnVipLootBoxClickedHandler>(this));
}

void VipPopupController::OnDisable() {
    _subscriptions.Release();
    KillButtonTweens();
    if (_popupTween) _popupTween->Kill();
}

void VipPopupController::OnDestroy() {
    // The warning's scale tweens have neither a link nor a handle, unlike its linked colour
    // tweens, so they are stopped here through their target.
    if (warningText) engine::Tweens::Kill(warningText->transform());
}

void VipPopupController::OnVipLootBoxClickedHandler(SlotVipLootBox* box, int slotIndex) {
    _currentVipLootBox = box;
    _slotIndex = slotIndex;
    // Cards set their prizes before the panel opens, so it does not appear with those of the
    // previous box.
    for (VipItemBase* item : vipItems)
        if (item) item->Initialize();
    OpenPopup(popupController, true);
}

void VipPopupController::SetSelectedVipItemBase(VipItemBase* itemBase) {
    KillButtonTweens();
    _selectedVipItemBase = itemBase;
    if (claimAllButton) _claimAllTween = engine::DOScale(claimAllButton->transform(), 2.38f, 0.4f);
    if (notReady) _notReadyTween = engine::DOScale(notReady->transform(), 0.225f, 0.4f);
    // The free claim starts growing one second after the rewarded button, which begins at once.
    if (claimButton)
        _claimTween = engine::DOScale(claimButton->transform(), 2.38f, 0.4f)->SetDelay(1.f);
}

void VipPopupController::ClickClaim() {
    SaveTransaction tx;  // one commit: the reward and the box
    if (!_selectedVipItemBase) {
        if (!warningText) return;
        engine::Text* warning = warningText;
        warning->color = kRed;
        // The tween callbacks run in later frames, when the label may be gone; the Ref lets them
        // check before touching it.
        const engine::Ref<engine::Text> ref(warning);
        engine::Tweens::To<engine::Color>([ref] { return ref ? ref->color : kRed; },
                                          [ref](engine::Color c) {
                                              if (ref) ref->color = c;
                                          },
                                          kRed, 0.35f)
            ->SetLink(warning);
        // Grows for 0.4 s, waits 0.5 s, then shrinks for 0.4 s while the colour returns to white:
        // about 1.3 s in all.
        engine::DOScale(warning->transform(), 1.2f, 0.4f)->OnComplete([ref] {
            engine::Text* w = ref.get();
            if (!w) return;
            engine::Tweens::To<engine::Color>([ref] { return ref ? ref->color : kWhite; },
                                              [ref](engine::Color c) {
                                                  if (ref) ref->color = c;
                                              },
                                              kWhite, 0.35f)
                ->SetDelay(0.5f)
                ->SetLink(w);
            engine::DOScale(w->transform(), 1.f, 0.4f)->SetDelay(0.5f);
        });
        return;
    }
    HideButtons();
    VipItemBase* selected = _selectedVipItemBase;
    SlotVipLootBox* box = _currentVipLootBox;
    ConsumeBox();
    selected->ClaimItem(false);
    BurstAtBox(selected);
    EventManager::OnVipPopupClaimed.Raise(box);
    // With the selection cleared, another click while the buttons shrink gets the warning instead
    // of a second prize.
    _selectedVipItemBase = nullptr;
}

void VipPopupController::ClickRewarded() {
    AdsManager* ads = AdsManager::instance;
    const engine::Ref<VipPopupController> self(this);
    // Nothing is paid here: payment waits for the callback, which may come after this popup is
    // destroyed, hence the Ref.
    const bool shown = ads && ads->TryShowRewarded(
                                  [self] {
                                      if (VipPopupController* c = self.get())
                                          c->OnRewardedFinished();
                                  },
                                  [] {}, [] {}, OrrinthAnalytics::ButtonsParams::VipBox);
    if (shown) return;
    if (notReadyAnimator) notReadyAnimator->SetTrigger("NotReady");
    RefusalMessage::NoAdReady(notReadyAnimator);
}

void VipPopupController::OnRewardedFinished() {
    SaveTransaction tx;  // one commit: all three rewards and the box
    // No card has to be selected on this path, and any selection is dropped at the end.
    HideButtons();
    SlotVipLootBox* box = _currentVipLootBox;
    ConsumeBox();
    // All three prizes were paid for by the video: each card reports a rewarded claim.
    for (VipItemBase* item : vipItems)
        if (item) item->ClaimItem(true);
    BurstAtBox(vipItems.empty() ? nullptr : vipItems.front());
    EventManager::OnVipPopupClaimed.Raise(box);
    _selectedVipItemBase = nullptr;
}

void VipPopupController::BurstAtBox(const VipItemBase* item) {
    // One burst and one chime per claim, out of the box that paid (all cards share it).
    engine::Vec3 at = item ? item->GetVipLootBoxPosition() : engine::Vec3(0, 0, 0);
    // GetVipLootBoxPosition answers zero when it finds no slot or camera, so the burst moves to
    // the middle of the screen: (540, 960) on a 1080 by 1920 one.
    if (at.x == 0 && at.y == 0)
        at = engine::Vec3(static_cast<float>(engine::Screen::width()) * 0.5f,
                          static_cast<float>(engine::Screen::height()) * 0.5f, 0);
    RewardBurst::Play(engine::Vec2(at.x, at.y));
}

void VipPopupController::ConsumeBox() {
    DeskController* desk = DeskController::Current();
    // The index came with the tap; a slot the desk does not have is left alone.
    if (desk && _slotIndex >= 0 && _slotIndex < static_cast<int>(desk->deskSlots.size()) &&
        desk->deskSlots[_slotIndex])
        desk->deskSlots[_slotIndex]->Initialize(RocketPartType::Empty, 0);
}

void VipPopupController::KillButtonTweens() {
    // Walks pointers to the handles so that reset() clears the members themselves and not copies.
    for (engine::TweenHandle* t : {&_claimAllTween, &_claimTween, &_notReadyTween})
        if (*t) {
            (*t)->Kill();
            t->reset();
        }
}

void VipPopupController::HideButtons() {
    // A claim button still waiting out its one-second delay would otherwise grow back after being
    // hidden.
    KillButtonTweens();
    const engine::Ref<VipPopupController> self(this);
    if (claimAllButton) _claimAllTween = engine::DOScale(claimAllButton->transform(), 0.f, 0.1f);
    if (notReady) _notReadyTween = engine::DOScale(notReady->transform(), 0.f, 0.1f);
    auto close = [self] {
        if (VipPopupController* c = self.get()) c->ClosePopup(c->vipPopup, true);
    };
    // The claim button shrinks for 0.15 s against 0.1 s for the others, so closing on its
    // completion lets them finish first. Without that button there is no tween to wait for, and
    // the panel closes at once.
    if (claimButton)
        _claimTween = engine::DOScale(claimButton->transform(), 0.f, 0.15f)->OnComplete(close);
    else
        close();
}

bool VipPopupController::IsPopupOpen() const {
    return _open;
}

void VipPopupController::OpenPopup(engine::GameObject* popup, bool isSound) {
    if (!popup) return;
    // A closing tween may still be running when the next box is tapped; left alive, it would pull
    // the scale back to 0 against the new one.
    if (_popupTween) _popupTween->Kill();
    _open = true;
    popup->transform()->SetAsLastSibling();  // over the garage's buttons
    popup->transform()->SetLocalScale(engine::Vec3(0));
    _popupTween = engine::DOScale(popup->transform(), 1.f, 0.4f)->SetEase(engine::Ease::OutExpo);
    if (isSound) GarageLinks::PlaySound("settings_button");
}

void VipPopupController::ClosePopup(engine::GameObject* popup, bool isSound) {
    // Once _open is false a repeated close does nothing, so the sound and the tween are not
    // started twice.
    if (!popup || !_open) return;
    if (isSound) GarageLinks::PlaySound("close_buttons_2");
    if (_popupTween) _popupTween->Kill();
    // Cleared before the tween ends, so IsPopupOpen reports closed while the panel is still
    // shrinking. The panel is left at scale 0, not deactivated.
    _open = false;
    _popupTween = engine::DOScale(popup->transform(), 0.f, 0.4f)->SetEase(engine::Ease::OutExpo);
}
