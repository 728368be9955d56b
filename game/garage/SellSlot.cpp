/*
 * Turns a dropped part's level into money, and keeps the sell slot out of the way while the shop
 * popup is open. Start records the resting position that the popup handler later returns to. A
 * sale works out its price first, then shows it, pays it into the wallet, and raises the change
 * event last.
 */
#include "game/garage/SellSlot.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/garage/CockpitManager.h"
#include "game/garage/DeskController.h"
#include "game/rocket/GarageLinks.h"
#include "game/rules/DeskRules.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void SellSlot::OnEnable() {
    _subscriptions +=
        EventManager::OnShopPopupOpened.Subscribe(Bind<&SellSlot::OnShopPopupOpenedHandler>(this));
}

void SellSlot::OnDisable() {
    _subscriptions.Release();
}

void SellSlot::Start() {
    cam = engine::Camera::main();
    if (auto* canvas = engine::Engine::Current().Find("IndicatorCanvas"))
        animationCanvas = canvas->transform();
    // An empty std::function throws when called, so it is tested first; with none set the slot
    // stays active.
    gameObject()->SetActive(!shownAtStart || shownAtStart());
    originalLocalPos = transform()->localPosition();
}

void SellSlot::OnShopPopupOpenedHandler(bool isActive) {
    // Moved rather than deactivated: OnDisable would release the subscription whose closing event
    // brings the slot back.
    transform()->SetLocalPosition(isActive ? awayPosition : originalLocalPos);
}

void SellSlot::Sell(int level) {
    if (CockpitManager::Instance) CockpitManager::Instance->CheckUpgradeAvailable();
    engine::DOShakePosition(transform(), 0.2f, 0.2f, 20, 90, true);
    if (moneyBurstPS) {
        moneyBurstPS->Stop();
        moneyBurstPS->Play();
    }
    GarageLinks::PlaySound("sell");
    DeskController* desk = DeskController::Current();
    // Without a desk the spawn level comes from the save, or is 1 if none is stored.
    const int spawnLevel = desk
                               ? desk->ModuleSpawnLevel()
                               : GameData::Scripts::Managers::SaveManager::GetInt(
                                     GameData::Scripts::Managers::SaveManager::ModuleSpawnLevel, 1);
    if (!CockpitManager::Instance) engine::Log::Warn("SellSlot: no cockpit; the part sold for 0");
    const int cost = CockpitManager::Instance ? CockpitManager::Instance->AddPartCost() : 0;
    const long long price = rules::SellPrice(level, spawnLevel, cost, sellShare);
    if (GarageLinks::showSellPopup) {
        engine::Vec3 world = transform()->position() + engine::Vec3(0, 1, 0);
        GarageLinks::showSellPopup(cam ? cam->WorldToScreenPoint(world) : world, price);
    }
    // A missing wallet does not stop the sale: the event below is still raised, after any payment
    // has been made.
    if (wallet)
        wallet->IncreaseCurrency(price, false);
    else
        engine::Log::Warn("SellSlot: no currency manager; the sale paid nothing");
    EventManager::OnRocketModuleChanged.Raise();
}
