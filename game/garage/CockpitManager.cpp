/*
 * Runs the garage's buy button, the rising part price and a timed free-part offer. AddPart checks
 * desk, rocket and wallet, takes the coins and raises the event for the part; CountPart then
 * advances the saved index, from which the next price is worked out and saved. A finished rewarded
 * ad takes the same counting step. ResetRewardedButton draws the offered kind into _randomPart,
 * which OnFreePartFinished hands out before a new one is drawn. Changes to coins or rocket lead to
 * CheckUpgradeAvailable, which updates the button after a short delay.
 */
#include "game/garage/CockpitManager.h"

#include <algorithm>
#include <limits>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/LetteredAmount.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/core/Strings.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/flight/SceneLookup.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/rocket/RocketPart.h"
#include "game/rules/UpgradePrice.h"
#include "game/services/AdsManager.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RefusalMessage.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

CockpitManager* CockpitManager::Instance = nullptr;

namespace {

// Null while there is no Managers instance, so callers test the result.
DeskController* Desk() {
    InstanceManager::Managers* m = InstanceManager::Managers::instance;
    return m ? m->deskController : nullptr;
}

// Kinds other than heat shield and fuel tank, loot boxes included, become a booster.
SpawnPart SpawnFor(RocketPartType kind) {
    switch (kind) {
        case RocketPartType::HeatShield:
            return SpawnPart::HeatShield;
        case RocketPartType::FuelTank:
            return SpawnPart::FuelTank;
        default:
            return SpawnPart::Booster;
    }
}

}  // namespace

void CockpitManager::Awake() {
    Instance = this;
}

void CockpitManager::OnDestroy() {
    // A newer manager may already have taken Instance; its pointer must not be cleared by the old
    // one.
    if (Instance == this) Instance = nullptr;
}

void CockpitManager::OnEnable() {
    _subscriptions += EventManager::OnCurrencyIncrease.Subscribe(
        Bind<&CockpitManager::OnCurrencyIncreaseHandler>(this));
    _subscriptions += EventManager::OnRocketModuleChanged.Subscribe(
        Bind<&CockpitManager::OnRocketModuleChangedHandler>(this));
    _subscriptions += EventManager::OnRocketEquipped.Subscribe(
        Bind<&CockpitManager::OnRocketEquippedHandler>(this));
    _subscriptions += EventManager::OnModuleBaseLevelUpgraded.Subscribe(
        Bind<&CockpitManager::OnModuleBaseLevelUpgradedHandler>(this));
    _subscriptions +=
        EventManager::OnLevelRetried.Subscribe(Bind<&CockpitManager::OnLevelRetriedHandler>(this));
}

void CockpitManager::OnDisable() {
    _subscriptions.Release();
    // Also drops a button refresh still waiting in CheckUpgradeAvailable, which is linked to this
    // object.
    engine::Tweens::Kill(this);
}

void CockpitManager::Start() {
    if (!moduleData) moduleData = &ModuleDataSO::Shared();
    // Writes the saved cost back mainly to fill the label; on a first run it stores
    // partPrice.firstCost. The price is not recomputed from the index here.
    SetAddPartCost(AddPartCost());
    CheckUpgradeAvailable();
    ResetRewardedButton();
    if (addPartButton) addPartButton->onRefused.AddListener([this] { ExplainRefusedBuy(); }, this);
}

void CockpitManager::Update() {
    _timer -= engine::Time::deltaTime();
    // Checked before the fill is set, so an expired offer is replaced and the image shows the new
    // time instead of a negative share. With 30 seconds per offer, 7.5 left fills 0.25.
    if (_timer <= 0) ResetRewardedButton();
    if (timerImage) timerImage->SetFillAmount(_timer / OfferSeconds());
}

// ---- price ----------------------------------------------------------------------------------

int CockpitManager::AddPartIndex() const {
    return SaveManager::GetInt(SaveManager::add_part_index, 1);
}

void CockpitManager::SetAddPartIndex(int value) {
    SaveManager::SetInt(SaveManager::add_part_index, value);
}

int CockpitManager::AddPartCost() const {
    return SaveManager::GetInt(SaveManager::add_part_cost, partPrice.firstCost);
}

// Saves the price and updates its label together, so the two stay in step.
void CockpitManager::SetAddPartCost(int value) {
    SaveManager::SetInt(SaveManager::add_part_cost, value);
    if (addPartCostText) addPartCostText->text = LetteredAmount(value);
}

int CockpitManager::PriceFor(int index) const {
    return rules::PriceAt(partPrice, index);
}

void CockpitManager::ApplyPartPrice() {
    SetAddPartCost(PriceFor(AddPartIndex()));
}

void CockpitManager::CountPart() {
    const int index = AddPartIndex();
    // At the largest int the index stays put instead of overflowing, and the price is just applied
    // again.
    if (index < std::numeric_limits<int>::max()) SetAddPartIndex(index + 1);
    ApplyPartPrice();
}

// ---- buying ---------------------------------------------------------------------------------

void CockpitManager::AddPart() {
    SaveTransaction tx;  // one commit: the coins, the new part and the next price
    // Read before CountPart replaces it with the next price, so the player pays the amount shown
    // on the button.
    const int cost = AddPartCost();
    // A box landing on the desk can take its last slot after the button was last checked: the
    // part must not be paid for when there is nowhere to put it.
    DeskController* desk = Desk();
    if (desk && !desk->CheckFreeSlot()) {
        ExplainRefusedBuy();
        CheckUpgradeAvailable();
        return;
    }
    // The order matters: the rocket check comes first and sends its own message when it fails, and
    // the wallet is asked only after it passes.
    if (CheckIsRocketAvailable() && _currencyManager &&
        _currencyManager->CheckCurrencyIsAvailable(cost)) {
        _currencyManager->DecreaseCurrency(cost);
        EventManager::OnAddPart.Raise();
        // Counted only after a purchase, so a refused press does not raise the price.
        CountPart();
    }
    CheckUpgradeAvailable();
}

// Not a plain query: when the rocket has no slot available, it sends a message and may open the
// shop before returning false. It returns true without a rocket or with a slot available.
bool CockpitManager::CheckIsRocketAvailable() {
    RocketManager* rockets = SceneLookup::Rockets();
    RocketController* rocket = rockets ? rockets->rocketController : nullptr;
    // Without a rocket on the pad there is nothing to compare with; the desk decides.
    if (!rocket || rocket->IsThereAnyRocketSlotAvailable()) return true;
    const int next = rockets->CurrentRocketIndex() + 1;
    // With three rockets and index 2 in use, next is 3, which is not below 3, so the galaxy
    // message is chosen. Missing rocketsData counts the same way.
    const bool exists = rockets->rocketsData && next < rockets->rocketsData->Count();
    const engine::Vec2 where(0, 500);
    // An unset isRocketUnlocked counts as locked, which leads to the reach-a-planet message rather
    // than the shop.
    if (exists && isRocketUnlocked && isRocketUnlocked(next)) {
        EventManager::OnMessageSent.Raise(Strings::Get("cockpit.need_rocket_upgrade"), where, 2.f);
        EventManager::OnShopPopupForceOpened.Raise();
    } else if (exists) {
        EventManager::OnMessageSent.Raise(Strings::Get("cockpit.reach_planet_for_rocket"), where,
                                          2.f);
    } else {
        EventManager::OnMessageSent.Raise(Strings::Get("cockpit.reach_planet_for_galaxy"), where,
                                          2.f);
    }
    return false;
}

void CockpitManager::CheckUpgradeAvailable() {
    EventManager::OnAnyUpgradeHappenedBasedDollarCurrency.Raise();
    // Wallet and desk are read when the delay ends, not now, so changes made in the meantime
    // count. The link ties the call to this object, whose pointer it captures.
    engine::Tweens::DelayedCall(0.1f, [this] {
        if (!addPartButton) return;
        Wallet* money = _currencyManager.get();
        DeskController* desk = Desk();
        // A missing wallet or desk turns the button off, just like too few coins or a full desk.
        addPartButton->SetInteractable(money && money->CheckCurrencyIsAvailable(AddPartCost()) &&
                                       desk && desk->CheckFreeSlot());
    })->SetLink(this);
}

void CockpitManager::ExplainRefusedBuy() {
    DeskController* desk = Desk();
    // The full desk is named first, since more coins would not help then. If neither reason
    // applies, nothing is sent.
    if (desk && !desk->CheckFreeSlot()) {
        RefusalMessage::Send("THERE IS NO FREE SLOT ON DESK", addPartButton);
        return;
    }
    Wallet* money = _currencyManager.get();
    if (money && !money->CheckCurrencyIsAvailable(AddPartCost()))
        RefusalMessage::Send(money->MoneyShortText(AddPartCost()), addPartButton);
}

// ---- free part ------------------------------------------------------------------------------

void CockpitManager::FreePart() {
    AdsManager* ads = AdsManager::instance;
    // Only the first callback grants the part; the other two do nothing.
    const bool shown = ads && ads->TryShowRewarded([this] { OnFreePartFinished(); }, [] {}, [] {},
                                                   OrrinthAnalytics::ButtonsParams::FreeModule);
    if (shown) return;
    // Reached when no ad could be shown, also when there is no ads manager.
    if (notReadyAnimator) notReadyAnimator->SetTrigger("NotReady");
    RefusalMessage::NoAdReady(notReadyAnimator);
}

void CockpitManager::OnFreePartFinished() {
    SaveTransaction tx;  // one commit: the free part and the next price
    DeskController* desk = Desk();
    // The desk is checked now, not when the button was pressed, because it may have filled up
    // during the ad.
    if (desk && desk->CheckFreeSlot()) {
        EventManager::OnAddPartRewarded.Raise(_randomPart);
        CountPart();
    } else {
        // With no free slot the player gets the current part price in coins instead. CountPart is
        // not called, so the next price stays the same.
        const int cost = AddPartCost();
        if (_currencyManager) _currencyManager->IncreaseCurrency(cost, false);
        engine::Vec3 from(0, 0, 0);
        if (rwModuleIcon)
            if (auto* rt = rwModuleIcon->GetComponent<engine::RectTransform>()) {
                // The coin animation starts at the offer's icon, or at the origin when there is no
                // icon with a RectTransform.
                const engine::Vec2 p = rt->screenPosition();
                from = engine::Vec3(p.x, p.y, 0);
            }
        EventManager::OnCurrencyIncreasedAnimation.Raise(cost, from, true);
    }
    // Must follow the event above, because it overwrites _randomPart with the next offer.
    ResetRewardedButton();
    CheckUpgradeAvailable();
}

// An entry whose icon starts with "icon/" is used as it is; otherwise the name is built from kind
// and level, so a level 3 booster gives icon/booster/3.
std::string CockpitManager::IconSprite(SpawnPart kind, int level, const ModuleDataSO& data) {
    const char* mesh = kind == SpawnPart::FuelTank     ? "fueltank"
                       : kind == SpawnPart::HeatShield ? "heatshield"
                                                       : "booster";
    const std::string& icon = kind == SpawnPart::FuelTank     ? data.FuelTank(level).icon
                              : kind == SpawnPart::HeatShield ? data.HeatShield(level).icon
                                                              : data.Booster(level).icon;
    // Icons are painted from the part meshes; a data entry may name such an icon directly.
    if (icon.rfind("icon/", 0) == 0) return icon;
    return std::string("icon/") + mesh + "/" + std::to_string(level);
}

// The constant covers calls made before Start has set moduleData.
float CockpitManager::OfferSeconds() const {
    return moduleData ? moduleData->freePartOfferSeconds : kOfferSeconds;
}

void CockpitManager::ResetRewardedButton() {
    DeskController* desk = Desk();
    const int spawnLevel = desk ? desk->ModuleSpawnLevel() : 1;
    // The label shows one level above the spawn level, capped at the maximum: spawn level 3 shows
    // 4, and the maximum shows itself.
    if (rwModuleText)
        rwModuleText->text = Strings::Format(
            "level.n", {std::to_string(std::min(RocketPart::MaxLevel(), spawnLevel + 1))});

    // The kind is drawn from the desk's moduleTypes, else from the parts of its first slot, else
    // it stays a booster. Empty lists are passed over, as there would be no index to draw.
    RocketPartType kind = RocketPartType::Booster;
    if (desk && !desk->moduleTypes.empty()) {
        kind = desk->moduleTypes[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(desk->moduleTypes.size())))];
    } else if (desk && !desk->deskSlots.empty() && desk->deskSlots[0] &&
               !desk->deskSlots[0]->Parts.empty()) {
        const auto& parts = desk->deskSlots[0]->Parts;
        if (const RocketPart* p = parts[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(parts.size())))])
            kind = p->rocketPartType;
    }
    _randomPart = SpawnFor(kind);
    // Entry j describes level j + 1: the offer shows the part one level above the spawn level.
    const int j = spawnLevel == RocketPart::MaxLevel() ? spawnLevel - 1 : spawnLevel;
    // Matches the label: spawn level 3 leaves j at 3 and asks for the level 4 icon, while at the
    // maximum j is one lower, so the icon stays at the top level.
    if (rwModuleIcon && moduleData)
        rwModuleIcon->sprite = IconSprite(_randomPart, j + 1, *moduleData);
    // Every new offer gets the full time, whether the old one ran out, was claimed or was replaced
    // after a base level upgrade.
    _timer = OfferSeconds();
}

// ---- lift-off and events --------------------------------------------------------------------

void CockpitManager::LiftOff() {
    // Shrinks the panel to nothing in 0.2 seconds; OnLevelRetriedHandler sets its size again.
    engine::DOScale(transform(), 0.f, 0.2f);
    EventManager::OnLiftOff.Raise();
}

// Coins, mounted parts and the equipped rocket can each change what the player may buy, so these
// three handlers run the same check.
void CockpitManager::OnCurrencyIncreaseHandler() {
    CheckUpgradeAvailable();
}
void CockpitManager::OnRocketModuleChangedHandler() {
    CheckUpgradeAvailable();
}
void CockpitManager::OnRocketEquippedHandler() {
    CheckUpgradeAvailable();
}
// The offer's level follows the desk's spawn level, so the offer is drawn again with its label and
// icon.
void CockpitManager::OnModuleBaseLevelUpgradedHandler() {
    ResetRewardedButton();
}
// Brings the panel back at once, without a tween, after LiftOff scaled it to zero.
void CockpitManager::OnLevelRetriedHandler() {
    transform()->SetLocalScale(engine::Vec3(0.92f, 0.92f, 0.92f));
}
