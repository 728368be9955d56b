#pragma once
// The desk's sell slot: a part dropped here turns into money.
#include <functional>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/core/Subscriptions.h"
#include "game/core/Wallet.h"
#include "game/rocket/Slot.h"

class SellSlot : public Slot {
public:
    /// Share of a part's price paid back on a sale (economy.json "sellShare"; the scene sets it).
    double sellShare = 0.8;
    /// The level's money, which a sale pays into (the scene builder hands it in).
    engine::Ref<Wallet> wallet;
    SellSlot() { slotState = RocketPartType::Sell; }

    engine::Transform* animationCanvas = nullptr;
    engine::Camera* cam = nullptr;
    engine::ParticleSystem* moneyBurstPS = nullptr;
    engine::Vec3 originalLocalPos{0, 0, 0};
    engine::Vec3 awayPosition{0, -5000, 0};
    /// Asked when the slot starts: whether it stands on the desk (the scene builder hands in the
    /// tutorial's answer: once the tutorial is finished). None: it stands there.
    std::function<bool()> shownAtStart;

    /// Sells a part of `level`: pays its price (rules::SellPrice) and raises OnRocketModuleChanged.
    void Sell(int level);

    void OnShopPopupOpenedHandler(bool isActive);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
