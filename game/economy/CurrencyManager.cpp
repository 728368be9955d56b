/*
 * Keeps the money and diamond balances and pays a flight out when it ends. The success or landing
 * event leads to CreditFlightEarnings, which turns the score into amounts, stores them as the
 * flight's result and adds them to the balances. MultiplyLastEarnings works from that stored
 * result, so it has to run before the result is cleared. The balances are value objects handed in
 * from outside and must be wired before anything is credited. The coin flight moves icons and
 * changes no balance.
 */
#include "game/economy/CurrencyManager.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/GameStateVariable.h"
#include "game/core/LetteredAmount.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/core/Strings.h"
#include "game/economy/EconomyData.h"
#include "game/flight/ScoreManager.h"
#include "game/rules/MoneyRules.h"
#include "game/services/RefusalMessage.h"
#include "game/services/SaveToLogs.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace Orrinth::Scripts::Managers {

CurrencyManager* CurrencyManager::Instance = nullptr;

namespace {

// Balances add and subtract with saturation: a save can hold any 64-bit number (an edited one
// near the maximum), and an earning on top of it must stop at the limit, not overflow.
using rules::RoundToInt;
using rules::SatAdd;
using rules::SatSub;

// The lambda captures the bare pointer, not a copy of the text, so the sprite name must outlive
// the returned prefab; the literals passed in Awake do. Raycasts are off so that flying icons take
// no taps meant for buttons beneath them.
engine::Prefab DefaultIcon(const char* sprite) {
    return [sprite](engine::Transform* parent) {
        engine::GameObject* go = engine::NewObject(sprite, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(engine::Vec2(72, 72));
        auto* image = go->AddComponent<engine::Image>();
        image->sprite = sprite;
        image->raycastTarget = false;
        return go;
    };
}

}  // namespace

void CurrencyManager::Awake() {
    Instance = this;
    // The scene builder hands in the balances, the flight's amounts and the game state; the
    // rest defaults to the game's own data and looks.
    if (!economyData) economyData = &EconomyData::Shared();
    if (!moneyImage) moneyImage = DefaultIcon("coin");
    if (!diamondImage) diamondImage = DefaultIcon("diamond");
    // The sideways curve is 0 at both ends, so an icon starts the second leg exactly at its
    // scatter point and ends exactly on the target. At the middle it reaches 0.3, which pushes the
    // icon outward by 30% of its horizontal scatter. A curve that already has keys is kept.
    if (xMoveCurve.length() == 0)
        xMoveCurve = engine::AnimationCurve(
            std::vector<engine::Keyframe>{{0, 0, 0, 1.2f}, {0.5f, 0.3f, 0, 0}, {1, 0, -1.2f, 0}});
}

void CurrencyManager::OnEnable() {
    _subscriptions += EventManager::OnGameSucceeded.Subscribe(
        Bind<&CurrencyManager::OnGameSucceededHandler>(this));
    _subscriptions +=
        EventManager::OnGameStarted.Subscribe(Bind<&CurrencyManager::OnGameStartedHandler>(this));
    _subscriptions += EventManager::OnRocketLandedPlanet.Subscribe(
        Bind<&CurrencyManager::OnRocketLandedPlanetHandler>(this));
    _subscriptions += EventManager::OnCurrencyIncreasedAnimation.Subscribe(
        Bind<&CurrencyManager::OnCurrencyIncreasedAnimationHandler>(this));
}

void CurrencyManager::OnDisable() {
    _subscriptions.Release();
}

void CurrencyManager::OnDestroy() {
    // Another manager may have published itself in the meantime; its pointer must survive the
    // destruction of this one.
    if (Instance == this) Instance = nullptr;
}

int64_t CurrencyManager::Money() const {
    return totalCurrency ? totalCurrency->Value() : 0;
}
int64_t CurrencyManager::Diamonds() const {
    return totalDiamond ? totalDiamond->Value() : 0;
}

namespace {
// What a balance lacks for a price; a negative balance counts as empty, so this never wraps.
int64_t Shortfall(int64_t price, int64_t balance) {
    // A price of 500 against 120 gives 380, against -50 it gives 500, and against 800 it gives 0.
    // With both sides at least 0, the difference fits in 64 bits.
    return std::max<int64_t>(0, std::max<int64_t>(price, 0) - std::max<int64_t>(balance, 0));
}
}  // namespace

std::string CurrencyManager::MoneyShortText(int64_t price) const {
    return RefusalMessage::ShortBy(Strings::Get("currency.money"),
                                   GetLetteredCurrency(Shortfall(price, Money())));
}
std::string CurrencyManager::DiamondShortText(int64_t price) const {
    return RefusalMessage::ShortBy(Strings::Get("currency.diamonds"),
                                   GetLetteredCurrency(Shortfall(price, Diamonds())));
}

void CurrencyManager::IncreaseCurrency(int64_t amount, bool) {
    totalCurrency->SetValue(SatAdd(totalCurrency->Value(), amount));
    // Listeners are told before the flight's counter below grows, so they read the new balance but
    // still the old currencyForLevel.
    EventManager::OnCurrencyIncrease.Raise();
    if (gameState && gameState->state == GameState::Ingame)
        currencyForLevel->SetValue(SatAdd(currencyForLevel->Value(), amount));
}

void CurrencyManager::ResetToStartingMoney() {
    totalCurrency->SetValue(totalCurrency->defaultValue);
    // Adding 0 leaves the balance as it is and is there for the announcement.
    IncreaseCurrency(0, false);
}

// SatSub stops at the 64-bit limit, not at zero: taking 150 from 100 gives -50. Check the balance
// first. Unlike IncreaseCurrency, this raises no OnCurrencyIncrease.
void CurrencyManager::DecreaseCurrency(int64_t amount) {
    totalCurrency->SetValue(SatSub(totalCurrency->Value(), amount));
}

void CurrencyManager::IncreaseDiamond(int64_t amount) {
    totalDiamond->SetValue(SatAdd(totalDiamond->Value(), amount));
}

void CurrencyManager::DecreaseDiamond(int64_t amount) {
    totalDiamond->SetValue(SatSub(totalDiamond->Value(), amount));
}

bool CurrencyManager::CheckCurrencyIsAvailable(int64_t amount) const {
    return Money() >= amount;
}

bool CurrencyManager::CheckDiamondIsAvailable(int amount) const {
    return Diamonds() >= amount;
}

void CurrencyManager::ClaimCurrencyForLevel(bool) {
    ResetCurrencyForLevel();
}

void CurrencyManager::ResetCurrencyForLevel() {
    SaveTransaction tx;  // one commit: the flight's three amounts
    currencyForLevel->SetValue(0);
    bonusForLevel->SetValue(0);
    diamondForLevel->SetValue(0);
}

void CurrencyManager::OnGameStartedHandler() {
    diamondMultiply = 1;
    dollarMultiply = 1;
}

void CurrencyManager::OnGameSucceededHandler() {
    CreditFlightEarnings();
}

void CurrencyManager::OnRocketLandedPlanetHandler(RocketController*, int) {
    // The doubling must be set before the credit, which copies both factors into its input. It
    // stays in force until OnGameStartedHandler puts them back to 1.
    diamondMultiply = 2;
    dollarMultiply = 2;
    CreditFlightEarnings();
}

// Looks up both curves at the score (0 without a score manager), lets ComputeFlightEarnings
// combine them with the multipliers, then overwrites the flight's amounts and adds to the
// balances. Each call pays again, so it belongs to the end of a flight. A FirstLoad below 2
// selects the first-flight terms; storing 2 at the end keeps later flights off them.
void CurrencyManager::CreditFlightEarnings() {
    SaveTransaction tx;  // one commit: the flight's amounts and both balances
    const int firstLoad = SaveManager::GetInt(SaveManager::FirstLoad, 0);
    InstanceManager::Managers* m = InstanceManager::Managers::instance;
    const float score = m && m->scoreManager ? static_cast<float>(m->scoreManager->Score()) : 0.f;
    rules::FlightEarningsInput in;
    in.dollarCurve = economyData->DollarCurve().Evaluate(score);
    in.diamondCurve = economyData->DiamondCurve().Evaluate(score);
    in.income = incomeMultiplier->Value();
    in.remote = remoteEarningsMultiplier->value();
    in.dollarMultiply = dollarMultiply;
    in.diamondMultiply = diamondMultiply;
    in.firstFlight = firstLoad < 2;
    in.tuning = economyData->EarningsTuning().flight;
    const rules::FlightEarnings e = rules::ComputeFlightEarnings(in);

    currencyForLevel->SetValue(e.money);
    bonusForLevel->SetValue(e.bonus);
    diamondForLevel->SetValue(e.diamonds);
    totalCurrency->SetValue(SatAdd(totalCurrency->Value(), e.credit));
    totalDiamond->SetValue(SatAdd(totalDiamond->Value(), e.diamonds));
    if (SaveToLogs::instance) {
        SaveToLogs::instance->SaveCurrency(static_cast<float>(e.money));
        SaveToLogs::instance->SaveScore(score);
    }
    EventManager::OnCurrencyIncrease.Raise();
    if (firstLoad < 2) SaveManager::SetInt(SaveManager::FirstLoad, 2);
}

void CurrencyManager::MultiplyLastEarnings(int multiplier) {
    SaveTransaction tx;  // one commit: the money and the diamonds of the claim
    // The extra is worked out before anything is paid, because IncreaseCurrency can itself raise
    // currencyForLevel while the game is in Ingame. The flight was credited once already, so what
    // is added here comes on top.
    const rules::ClaimExtra extra =
        rules::ComputeClaimExtra(multiplier, currencyForLevel->Value(), bonusForLevel->Value(),
                                 diamondForLevel->Value(), remoteDiamondMultiplier->value());
    IncreaseCurrency(extra.money, false);
    IncreaseDiamond(extra.diamonds);
}

std::string CurrencyManager::GetLetteredCurrency(int64_t longValue) {
    return LetteredAmount(longValue);
}

// 499 gives 10 icons, 500 gives 20, 750 gives 30, 999 gives 40, and 1000 or more gives 25.
// Negative amounts fall in the first band. The result must stay above 0 because GetMoneyAnim
// divides by it.
int CurrencyManager::CoinIconCount(int64_t amount) {
    if (amount < 500) return 10;
    if (amount <= 999) return RoundToInt(static_cast<float>(amount) / 25.f);
    return 25;
}

void CurrencyManager::OnCurrencyIncreasedAnimationHandler(int64_t amount, engine::Vec3 position,
                                                          bool isMoney) {
    StartCoroutine(GetMoneyAnim(amount, engine::Vec2(position.x, position.y),
                                isMoney ? moneyImage : diamondImage, totalMoneyRectTransform,
                                firstMoveCurve, lastMoveCurve, xMoveCurve, UIRoot, 0.25f, 0.5f));
}

// The curves and the prefab are taken by value because the coroutine runs on after the caller's
// arguments are gone. The canvas is used just while spawning, before the first wait; the target is
// read on later frames and is therefore held through a Ref.
engine::Routine CurrencyManager::GetMoneyAnim(
    int64_t money, engine::Vec2 insPos, engine::Prefab image,
    engine::RectTransform* targetTransform, engine::AnimationCurve firstMove,
    engine::AnimationCurve move, engine::AnimationCurve xMove, engine::Canvas* parentCanvas,
    float duration, float secondDuration) {
    // Without a canvas or a target there is nowhere to fly; the amount is already credited.
    if (!parentCanvas || !targetTransform || !image) co_return;
    const engine::Ref<engine::RectTransform> targetRef(targetTransform);
    const int count = CoinIconCount(money);
    // Whole degrees spread the icons around the circle: 10 icons stand 36 apart from -18 to 306,
    // and 25 stand 14 apart from -7 to 329. The icon's own right axis then gives its scatter
    // direction.
    const int step = 360 / count;
    const int half = step / 2;
    const engine::Vec3 origin(insPos.x, insPos.y, 0);
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vec3>> icons;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::Instantiate(image, parentCanvas->transform());
        if (!go) continue;
        engine::Transform* t = go->transform();
        t->SetPosition(origin);
        engine::Vec3 e = t->eulerAngles();
        e.z = static_cast<float>(i * step - half);
        t->SetEulerAngles(e);
        const float r = engine::Random::Range(175.f, 250.f);
        const engine::Vec3 right = t->right();
        icons.emplace_back(go, origin + r * engine::Vec3(right.x, right.y, 0));
    }
    auto spin = [&](float degrees) {
        for (auto& [go, scatter] : icons)
            if (go) {
                engine::Transform* t = go->transform();
                t->SetRotation(t->rotation() * engine::AngleAxis(degrees, engine::Vec3(0, 0, 1)));
            }
    };
    // A duration of 0 or less becomes a millisecond, which avoids a division by zero; an ordinary
    // frame then finishes the leg in one step. While deltaTime is 0, alpha stands still and the
    // icons wait.
    const float d1 = duration > 0 ? duration : 1e-3f;
    const float d2 = secondDuration > 0 ? secondDuration : 1e-3f;
    float alpha = 0;
    while (alpha < 1) {
        const float dt = engine::Time::deltaTime();
        alpha = std::min(1.f, alpha + dt / d1);
        const float k = engine::Clamp01(firstMove.Evaluate(alpha));
        for (auto& [go, scatter] : icons)
            if (go) go->transform()->SetPosition(origin + (scatter - origin) * k);
        // Over the usual 0.25 seconds this is about 250 degrees, the same turn as 500 per second
        // over the second leg's 0.5.
        spin(1000 * dt);
        co_await engine::EndOfFrame{};
    }
    alpha = 0;
    engine::Vec3 lastTarget = targetRef ? targetRef->transform()->position() : origin;
    while (alpha < 1) {
        const float dt = engine::Time::deltaTime();
        alpha = std::min(1.f, alpha + dt / d2);
        const float k = engine::Clamp01(move.Evaluate(alpha));
        // Adds a sideways bulge in proportion to the icon's scatter. With origin 0, scatter 200,
        // target 1000, k 0.5 and c 0.3, x is 200 + 400 + 60 = 660, not 600. The target is read
        // again on each frame, so icons follow it when it moves.
        const float c = xMove.Evaluate(alpha);
        if (targetRef) lastTarget = targetRef->transform()->position();
        const engine::Vec3 target = lastTarget;
        for (auto& [go, g] : icons)
            if (go)
                go->transform()->SetPosition(
                    engine::Vec3(g.x + (target.x - g.x) * k + c * (g.x - origin.x),
                                 g.y + (target.y - g.y) * k, 0));
        spin(500 * dt);
        co_await engine::EndOfFrame{};
    }
    for (auto& [go, scatter] : icons)
        if (go) engine::Destroy(go.get());
}

}  // namespace Orrinth::Scripts::Managers
