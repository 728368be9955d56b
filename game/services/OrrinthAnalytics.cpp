/*
 * Forwards custom events to the game-analytics client with a level number attached, and builds the
 * constant bags that name the button behind a request. Both SendEvent forms end in the same client
 * call; the short one passes an empty bag. Sending needs no live component, because the level then
 * falls back to 0. Awake publishes the component through _instance, and OnDestroy withdraws it.
 */
#include "game/services/OrrinthAnalytics.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "platform/GameAnalyticsClient.h"

namespace {
ParameterBag Bag(const char* name) {
    ParameterBag b;
    b.Set(OrrinthAnalytics::ButtonsParams::strSource, name);
    return b;
}
}  // namespace

// These bags are built during static initialisation. strSource is defined earlier, in the header,
// so Bag can already read it, but static initialisers in other source files must not rely on the
// bags being ready.
const ParameterBag OrrinthAnalytics::ButtonsParams::FreeModule = Bag("FreeModule");
const ParameterBag OrrinthAnalytics::ButtonsParams::FreeDiamonds = Bag("FreeDiamonds");
const ParameterBag OrrinthAnalytics::ButtonsParams::FailNoThanks = Bag("FailNoThanks");
const ParameterBag OrrinthAnalytics::ButtonsParams::SucceedClaim = Bag("SucceedClaim");
const ParameterBag OrrinthAnalytics::ButtonsParams::SucceedNoThanks = Bag("SucceedNoThanks");
const ParameterBag OrrinthAnalytics::ButtonsParams::PlanetClaim = Bag("PlanetClaim");
const ParameterBag OrrinthAnalytics::ButtonsParams::OfflineEarnNoThanks =
    Bag("OfflineEarnNoThanks");
const ParameterBag OrrinthAnalytics::ButtonsParams::OfflineEarnClaim = Bag("OfflineEarnClaim");
const ParameterBag OrrinthAnalytics::ButtonsParams::ExtraFuel = Bag("ExtraFuel");
const ParameterBag OrrinthAnalytics::ButtonsParams::VipBox = Bag("VipBox");
const ParameterBag OrrinthAnalytics::ButtonsParams::VipBoxModule = Bag("VipBoxModule");
const ParameterBag OrrinthAnalytics::ButtonsParams::VipBoxMoney = Bag("VipBoxMoney");
const ParameterBag OrrinthAnalytics::ButtonsParams::VipBoxDiamond = Bag("VipBoxDiamond");
const ParameterBag OrrinthAnalytics::ButtonsParams::ExtraStar = Bag("ExtraStar");

void OrrinthAnalytics::Awake() {
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void OrrinthAnalytics::OnDestroy() {
    // If another component has published itself since, its pointer must stay.
    if (_instance == this) _instance = nullptr;
}

int OrrinthAnalytics::CurrentLevel() {
    return _instance && _instance->levelIndex ? _instance->levelIndex->Value() : 0;
}

void OrrinthAnalytics::SendEvent(const std::string& eventName) {
    SendEvent(eventName, ParameterBag{});
}

void OrrinthAnalytics::SendEvent(const std::string& eventName, const ParameterBag& param) {
    platform::GameAnalyticsClient::Instance().CustomEvent(eventName, CurrentLevel(), param.values);
}
