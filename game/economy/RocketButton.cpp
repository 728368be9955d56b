/*
 * Runs one shop item for the catalogue entry at soIndex. Start fills in the pictures and texts,
 * and SetCredentials repaints what depends on player level, ownership and the rocket in use. A tap
 * reaches the button as an event carrying an index, and the handler then equips the rocket, shows
 * the buy button or explains a refusal. OnClickBuy makes the purchase and raises OnRocketEquipped,
 * on which RocketUnlockController refreshes its buttons.
 */
#include "game/economy/RocketButton.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/core/Strings.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UserLevel.h"
#include "game/flight/RocketManager.h"
#include "game/flight/SceneLookup.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/RocketsData.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RefusalMessage.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

// Without a rocket manager the answer is 0, so the button with soIndex 0 is the one painted as in
// use.
int InUse() {
    RocketManager* r = SceneLookup::Rockets();
    return r ? r->CurrentRocketIndex() : 0;
}

void SetImage(engine::Image* image, bool on) {
    if (image) image->SetEnabled(on);
}

}  // namespace

// Null when the catalogue is unset or soIndex lies outside it; callers test the result before
// using it.
const RocketData* RocketButton::Data() const {
    if (!rocketsData || soIndex < 0 || soIndex >= rocketsData->Count()) return nullptr;
    return &rocketsData->data[static_cast<size_t>(soIndex)];
}

// The stored level counts one higher here: a rocket with unlock level 5 is reached when GetLevel()
// returns 4, but not at 3.
bool RocketButton::LevelReached() const {
    const RocketData* d = Data();
    return d && UserLevel::GetLevel() + 1 >= d->UnlockLevel();
}

void RocketButton::OnEnable() {
    _subscriptions += EventManager::OnRocketItemClicked.Subscribe(
        Bind<&RocketButton::OnRocketItemClickedHandler>(this));
}

void RocketButton::OnDisable() {
    _subscriptions.Release();
}

void RocketButton::Start() {
    const RocketData* d = Data();
    if (!d) {
        engine::Log::Warn(
            engine::Format("RocketButton: rocket %d is not in the catalogue", soIndex));
        return;
    }
    // Rocket 0 needs no level-up to be unlocked. The stats panel and the unlock controller read
    // this flag, while this button judges by LevelReached.
    if (soIndex == 0) d->SetIsUnlocked(true);
    if (buyButton) buyButton->transform()->SetLocalScale(engine::Vec3(0));
    if (newPanel) newPanel->SetLocalScale(engine::Vec3(0));
    // The locked look has to come before SetCredentials below, which can lift the lock but has no
    // branch that puts it back.
    SetImage(lockPanel, true);
    SetImage(rocketActive, false);
    if (rocketActive) rocketActive->sprite = d->ActiveSprite();
    if (rocketInactive) rocketInactive->sprite = d->InactiveSprite();
    if (levelText) levelText->text = Strings::Format("level.n", {std::to_string(d->UnlockLevel())});
    if (costText) costText->text = CurrencyManager::GetLetteredCurrency(d->RocketCost());
    SetCredentials();
}

void RocketButton::SetCredentials() {
    const RocketData* d = Data();
    if (!d) return;
    if (newPanel) {
        // Showing the badge uses up the flag, so the next refresh folds the badge again.
        if (d->IsNew()) {
            newPanel->SetLocalScale(engine::Vec3(1));
            d->SetIsNew(false);
        } else {
            newPanel->SetLocalScale(engine::Vec3(0));
        }
    }
    // The price can change once the remote factor arrives.
    if (costText) costText->text = CurrencyManager::GetLetteredCurrency(d->RocketCost());
    if (LevelReached()) {
        SceneLookup::SetActive(costPanel, true);
        SceneLookup::SetActive(equippedPanel, false);
        SetImage(rocketActive, true);
        SetImage(lockPanel, false);
    }
    const bool inUse = InUse() == soIndex;
    // Runs after the level branch on purpose: an owned rocket of a reached level has just had its
    // price panel turned on, and this swaps it for the owned panel.
    if (d->IsEquipped()) {
        SceneLookup::SetActive(equippedPanel, true);
        SceneLookup::SetActive(costPanel, false);
        if (equippedText) equippedText->text = Strings::Get(inUse ? "shop.equipped" : "shop.owned");
    }
    if (background) {
        background->sprite = inUse ? selectedSprite : deselectedSprite;
        background->color = inUse ? selectedColor : deselectedColor;
    }
}

std::string RocketButton::UnlockText(int level) {
    return Strings::Format("shop.unlock_at", {std::to_string(level)});
}

void RocketButton::DeactivateBuyButton() {
    if (buyButton) buyButton->transform()->SetLocalScale(engine::Vec3(0));
}

// Every subscribed button gets the index, so a tap on one rocket also folds the buy buttons of the
// others. For the tapped rocket the order of tests matters: ownership comes first, so an owned
// rocket is equipped whatever its level or price, then the level, then the money.
void RocketButton::OnRocketItemClickedHandler(int index) {
    if (index != soIndex) {
        if (buyButton) engine::DOScale(buyButton->transform(), 0.f, 0.1f);
        return;
    }
    const RocketData* d = Data();
    if (!d) return;
    if (d->IsEquipped()) {
        if (RocketManager* r = SceneLookup::Rockets()) r->SetCurrentRocketIndex(soIndex);
        GarageLinks::PlaySound("rockets_and_upgrade_buttons");
        EventManager::OnRocketEquipped.Raise();
    } else if (!LevelReached()) {
        EventManager::OnRocketStatsUnlockLevelWarning.Raise();
        RefusalMessage::Send(UnlockText(d->UnlockLevel()), this);
    } else if (Money() && Money()->CheckCurrencyIsAvailable(d->RocketCost())) {
        if (buyButton) engine::DOScale(buyButton->transform(), 1.f, 0.2f);
    } else if (costPanel) {
        if (Money()) RefusalMessage::Send(Money()->MoneyShortText(d->RocketCost()), this);
        // The running punch is ended before another starts, so repeated taps don't leave two
        // tweens working on the same scale.
        if (_punch) _punch->Kill(true);
        engine::Text* cost = costText;
        _punch = engine::DOPunchScale(costPanel->transform(), engine::Vec3(0.3f), 0.7f, 10, 1)
                     ->OnStart([cost] {
                         if (cost) cost->color = engine::Color{1, 0.2f, 0.2f, 1};
                     })
                     ->OnComplete([cost] {
                         if (cost) cost->color = engine::Color::White();
                     });
    }
}

// The index and the equipped flag are both set before the event is raised, because its listeners
// read them to repaint the shop and to pick the next rocket to offer.
void RocketButton::OnClickBuy() {
    SaveTransaction tx;  // one commit: the price and the rocket
    const RocketData* d = Data();
    if (!d) return;
    if (buyButton) engine::DOScale(buyButton->transform(), 0.f, 0.1f);
    if (auto* money = Money()) money->DecreaseCurrency(d->RocketCost());
    if (RocketManager* r = SceneLookup::Rockets()) r->SetCurrentRocketIndex(soIndex);
    d->SetIsEquipped(true);
    GameData::Scripts::Managers::SaveManager::Save();
    EventManager::OnRocketEquipped.Raise();
    GarageLinks::PlaySound("sell");
    OrrinthAnalytics::SendEvent(OrrinthAnalytics::Events::RocketEquipped + std::to_string(soIndex));
}

CurrencyManager* RocketButton::Money() {
    if (!_money) _money = CurrencyManager::Instance;
    return _money.get();
}
