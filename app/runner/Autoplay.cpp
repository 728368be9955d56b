#include "app/runner/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/runner/ObjectPoint.h"
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "game/content/GameAssets.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyData.h"
#include "game/economy/OfflineEarningManager.h"
#include "game/flight/Collectable.h"
#include "game/flight/HeatAlert.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/PlanetsData.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/flight/ScoreManager.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/garage/InputManager.h"
#include "game/garage/RocketPartDetector.h"
#include "game/garage/SlotLootBox.h"
#include "game/garage/SlotVipLootBox.h"
#include "game/garage/TutorialManager.h"
#include "game/planets/PlanetPopupManager.h"
#include "game/rocket/RocketPart.h"
#include "game/rocket/RocketSlot.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Scripts::Managers::GameState;

namespace {

const std::string kCockpit = "UI/Screens/Ingame/Cockpit/";
const std::string kLiftOff = kCockpit + "LiftOffButton";
const std::string kBuy = kCockpit + "BuyButton";
const std::string kFreePart = kCockpit + "FreePartButton";
const std::string kOverlay = "UI/Screens/Ingame/FlightOverlay/";
const std::string kUpgrades = "UI/Screens/Ingame/Upgrades/";
const std::string kShop = "UI/Screens/Ingame/RocketShop/";
const std::string kPopupArc = "UI/Screens/PlanetPopup/Window/Arc/";

// Time a person takes between two decisions in the garage (game seconds).
constexpr double kThinkPause = 0.25;
// Taps or drags of one object in a row before the bot gives it up until the next flight (the
// desk holds twelve parts, so buying never needs more).
constexpr int kMaxRepeats = 12;
// A drag lasts this long, as in the scripts.
constexpr double kDragSeconds = 0.4;
// Desk moves that left the desk as it was before the bot gives that move up until the next
// flight (a box still growing in, a part that slipped back).
constexpr int kMaxFailedMoves = 2;

// Whether `t` is `root` or lies under it.
bool Under(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

InstanceManager::Managers* M() {
    return InstanceManager::Managers::instance;
}

RocketController* Rocket() {
    auto* m = M();
    if (!m) return nullptr;
    if (m->rocketManager && m->rocketManager->rocketController)
        return m->rocketManager->rocketController;
    return m->deskController ? m->deskController->_rocketController : nullptr;
}

int PartLevel(const Slot* s) {
    return s && s->slotPart ? s->slotPart->Level() : 0;
}

bool IsPart(RocketPartType t) {
    return t == RocketPartType::HeatShield || t == RocketPartType::FuelTank ||
           t == RocketPartType::Booster;
}

// The money the flight that just ended paid (its earnings and bonus), before any multiplier.
int64_t FlightEarnings() {
    auto* c = CurrencyManager::Instance;
    if (!c) return 0;
    return (c->currencyForLevel ? c->currencyForLevel->Value() : 0) +
           (c->bonusForLevel ? c->bonusForLevel->Value() : 0);
}

int MergeCap() {
    return std::clamp(SaveManager::GetInt(SaveManager::MergeLevel, 2), 1, RocketPart::MaxLevel());
}

}  // namespace

Autoplay::Autoplay(engine::Engine& engine)
    : _engine(engine), _trace(std::getenv("ORBIT_AUTOPLAY_TRACE") != nullptr) {}

bool Autoplay::Active(const std::string& path) const {
    engine::GameObject* go = _engine.Find(path);
    if (!go || !go->activeInHierarchy()) return false;
    // Screens hide by switching their canvas off or fading their group out: a person sees none.
    for (engine::Transform* t = go->transform(); t; t = t->parent()) {
        engine::GameObject* o = t->gameObject();
        if (auto* c = o->GetComponent<engine::Canvas>(); c && !c->enabled()) return false;
        if (auto* g = o->GetComponent<engine::CanvasGroup>(); g && g->alpha <= 0.01f) return false;
        if (auto* p = o->GetComponent<PlanetPopupManager>(); p && !p->isOpen()) return false;
        if (std::abs(t->localScale().x) < 0.05f) return false;  // a closed popup shrinks to nothing
    }
    return true;
}

bool Autoplay::Interactable(const std::string& path) const {
    if (!Active(path)) return false;
    engine::GameObject* go = _engine.Find(path);
    auto* b = go->GetComponent<engine::Button>();
    return b && b->IsInteractable();
}

bool Autoplay::TouchPoint(const std::string& path, engine::Vec2& pixels) const {
    std::string error;
    engine::GameObject* go = _engine.Find(path);
    if (!go || !ObjectScreenPoint(_engine, path, pixels, error)) return false;
    auto* box = go->GetComponent<engine::BoxCollider>();
    engine::Camera* cam = engine::Camera::main();
    if (!box || !cam || go->GetComponent<engine::RectTransform>()) return true;
    // A 3D object is touched where a person sees it: the first point of its collider (centre,
    // then the top, then the sides) that no panel covers and no part in front hides.
    const engine::OrientedBox b = box->WorldBox();
    static const float kProbes[][3] = {{0, 0, 0},        {0, 0.6f, 0},     {0, 0.85f, 0},
                                       {-0.6f, 0.4f, 0}, {0.6f, 0.4f, 0},  {0, 0.4f, -0.6f},
                                       {0, 0.4f, 0.6f},  {-0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}};
    for (const auto& k : kProbes) {
        engine::Vec3 world = b.center;
        for (int a = 0; a < 3; ++a) world += b.axis[a] * (b.halfExtents[a] * k[a]);
        const engine::Vec3 s = cam->WorldToScreenPoint(world);
        if (s.z <= 0) continue;
        const engine::Vec2 p(s.x, s.y);
        if (p.x < 1 || p.y < 1 || p.x > static_cast<float>(_engine.input.screenWidth - 1) ||
            p.y > static_cast<float>(_engine.input.screenHeight - 1))
            continue;
        if (engine::EventSystem::RaycastUI(p)) continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(cam->ScreenPointToRay(p), hit) || !hit.transform ||
            !Under(hit.transform, go->transform()))
            continue;
        pixels = p;
        return true;
    }
    return false;
}

uint64_t Autoplay::DeskSignature() const {
    // FNV-1a over what a desk move changes: slot contents, mounts, balances.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int64_t v) {
        for (int i = 0; i < 8; ++i)
            h = (h ^ static_cast<uint64_t>((v >> (8 * i)) & 0xff)) * 1099511628211ull;
    };
    auto* m = M();
    if (m && m->deskController)
        for (DeskSlot* s : m->deskController->deskSlots)
            if (s) mix(static_cast<int>(s->slotState)), mix(PartLevel(s));
    if (RocketController* rc = Rocket())
        for (RocketSlot* s : rc->rocketSlots)
            if (s) mix(static_cast<int>(s->slotState)), mix(PartLevel(s));
    if (auto* c = CurrencyManager::Instance) mix(c->Money()), mix(c->Diamonds());
    return h;
}

bool Autoplay::MoveFailedBefore(const std::string& key) const {
    auto it = _failedMoves.find(key);
    return it != _failedMoves.end() && it->second >= kMaxFailedMoves;
}

void Autoplay::CheckLastMove() {
    if (_moveKey.empty()) return;
    if (DeskSignature() == _moveSignature) ++_failedMoves[_moveKey];
    _moveKey.clear();
}

bool Autoplay::DeskMove(const std::string& key, bool done) {
    if (!done) return false;
    _moveKey = key;
    _moveSignature = _pendingSignature;
    return true;
}

bool Autoplay::GiveUpRepeated(const std::string& path) {
    if (_phase != _repeatPhase) _repeatPhase = _phase, _repeatPath.clear(), _repeatCount = 0;
    if (path != _repeatPath) {
        _repeatPath = path;
        _repeatCount = 0;
    }
    return ++_repeatCount > kMaxRepeats;
}

bool Autoplay::Tap(const std::string& path, double now) {
    engine::Vec2 p;
    if (GiveUpRepeated(path) || !TouchPoint(path, p)) return false;
    _pendingSignature = DeskSignature();
    _touches.push_back({now, true, p});
    _touches.push_back({now, false, p});
    _busyUntil = now + kThinkPause;
    ++_actions;
    _lastAction = "tap " + path;
    if (_trace) std::fprintf(stderr, "autoplay %.2f %s\n", now, _lastAction.c_str());
    return true;
}

bool Autoplay::Drag(const std::string& from, const std::string& to, double now, double dt) {
    engine::Vec2 p, q;
    std::string error;
    if (GiveUpRepeated(from + " -> " + to) || !TouchPoint(from, p) ||
        !ObjectScreenPoint(_engine, to, q, error))
        return false;
    _pendingSignature = DeskSignature();
    // The held part shows a little above the finger: aim the part, not the finger.
    if (auto* m = M(); m && m->inputManager && m->inputManager->rocketPartDetector) {
        const engine::Vec3 o = m->inputManager->rocketPartDetector->rayDetectOffset;
        q -= engine::Vec2(o.x, o.y);
    }
    const int steps = std::max(1, static_cast<int>(std::lround(kDragSeconds / dt)));
    _touches.push_back({now, true, p});
    for (int k = 1; k <= steps; ++k)
        _touches.push_back({now + k * dt, true, p + (q - p) * (float(k) / float(steps))});
    _touches.push_back({now + (steps + 1) * dt, false, q});
    _busyUntil = now + (steps + 2) * dt + kThinkPause;
    ++_actions;
    _lastAction = "drag " + from + " -> " + to;
    if (_trace) std::fprintf(stderr, "autoplay %.2f %s\n", now, _lastAction.c_str());
    return true;
}

void Autoplay::BeforeFrame(double now, double dt) {
    if (_trace && now - _lastProgress > 60 && std::fmod(now, 30.0) < dt)
        std::fprintf(stderr, "autoplay %.2f waiting: %zu touches, busy until %.2f\n", now,
                     _touches.size(), _busyUntil);
    if (_touches.empty() && now >= _busyUntil) Think(now, dt);
    while (!_touches.empty() && _touches.front().time <= now + 1e-9) {
        _engine.input.Feed(_touches.front().pressed, _touches.front().pixels);
        _touches.pop_front();
    }
}

int Autoplay::BestMountedLevel() const {
    int best = 0;
    if (RocketController* rc = Rocket())
        for (RocketSlot* s : rc->rocketSlots)
            if (s && s->gameObject()->activeInHierarchy()) best = std::max(best, PartLevel(s));
    return best;
}

void Autoplay::Think(double now, double dt) {
    const GameState state = GameAssets::Instance().gameState.state;
    if (_trace && now - _lastProgress > 200 && now - _lastProgress < 201)
        std::fprintf(stderr,
                     "autoplay %.2f waiting: phase %d, lift-off shown %d usable %d, buy shown %d "
                     "usable %d\n",
                     now, static_cast<int>(_phase), Active(kLiftOff), Interactable(kLiftOff),
                     Active(kBuy), Interactable(kBuy));
    // A placeholder advertisement covers everything: wait for it, close it when done.
    if (Active("UI/Ads/Placeholder")) {
        if (Active("UI/Ads/Placeholder/Close")) Tap("UI/Ads/Placeholder/Close", now);
        return;
    }
    if (state == GameState::Pregame) {
        if (Active("UI/Screens/Pregame/TapArea")) Tap("UI/Screens/Pregame/TapArea", now);
        return;
    }
    if (state == GameState::Fail) {
        if (_phase == Phase::Flight) _resultSince = now, _phase = Phase::Result;
        if (Active("UI/Screens/Fail/RetryButton")) Tap("UI/Screens/Fail/RetryButton", now);
        return;
    }
    const bool result = state == GameState::Success || Active("UI/Screens/PlanetPopup/Window");
    if (result) {
        if (_phase != Phase::Result) {
            _flightScore = M() && M()->scoreManager ? M()->scoreManager->Score() : 0;
            _flightEarnings = FlightEarnings();
            _phase = Phase::Result;
            _resultSince = now;
            _claimTries = 0;
            if (_holding) {
                _touches.push_back(
                    {now,
                     false,
                     {_pointerX, static_cast<float>(_engine.input.screenHeight) * 0.4f}});
                _holding = false;
            }
        }
        ResultStep(now);
        return;
    }
    if (_phase == Phase::Flight ||
        (_phase != Phase::Garage && !Active(kLiftOff) && _liftOffAt >= 0)) {
        if (Active(kLiftOff) && _phase == Phase::Flight && now - _liftOffAt > 3) {
            EndFlight(now);  // back in the garage without a result screen
        } else {
            _phase = Phase::Flight;
            FlightStep(now, dt);
            return;
        }
    }
    if (Active(kLiftOff) || Active(kCockpit + "BuyButton")) {
        if (_phase == Phase::Result) EndFlight(now);
        if (_phase == Phase::Boot) _phase = Phase::Garage;
        GarageStep(now, dt);
    }
}

void Autoplay::EndFlight(double now) {
    FlightRecord r;
    r.flight = static_cast<int>(_flights.size()) + 1;
    auto* m = M();
    r.planet = m && m->planetManager ? m->planetManager->GetCurrentPlanetIndex() : 0;
    if (m && m->planetManager && m->planetManager->planetsData)
        _topPlanet = std::max(0, m->planetManager->planetsData->Count() - 1);
    r.score = _flightScore;
    if (auto* c = CurrencyManager::Instance) r.money = c->Money(), r.diamonds = c->Diamonds();
    r.mergeLevel = MergeCap();
    r.rocket = m && m->rocketManager ? m->rocketManager->CurrentRocketIndex() : 0;
    r.bestPart = _bestPart;
    r.seconds = _liftOffAt >= 0 ? now - _liftOffAt : 0;
    r.gameTime = now;
    r.earnings = _flightEarnings;
    r.partPrice = SaveManager::GetInt(SaveManager::add_part_cost,
                                      EconomyData::Shared().PartPrice().firstCost);
    r.vipMoney = r.partPrice;  // a VIP box's money prize is the price of the next part
    for (OfflineEarningManager* o : _engine.FindObjectsOfType<OfflineEarningManager>())
        r.offline4h = o->AmountFor(o->maxEarningMinutes);
    _flights.push_back(r);
    _phase = Phase::Garage;
    _liftOffAt = -1;
    _lastProgress = now;
    _upgradeVisited = false;
    _freePartTried = false;
    _buyBlocked = false;
    _buyTaps = 0;
    _flightScore = 0;
    _flightEarnings = 0;
    _failedMoves.clear();
    _moveKey.clear();
}

void Autoplay::ResultStep(double now) {
    // Claim with an advertisement first (the multiplier); when none plays, take the plain amount.
    if (Active(kPopupArc + "ClaimButton") || Active(kPopupArc + "NoThanksButton")) {
        if (_claimTries == 0 && Interactable(kPopupArc + "ClaimButton")) {
            ++_claimTries;
            Tap(kPopupArc + "ClaimButton", now);
            _busyUntil = now + 1.5;
        } else if (Active(kPopupArc + "NoThanksButton")) {
            Tap(kPopupArc + "NoThanksButton", now);
            _busyUntil = now + 0.5;
        }
        return;
    }
    const std::string claim = "UI/Screens/Success/ClaimButton",
                      no = "UI/Screens/Success/Arc/NoThanksButton";
    if (Active(claim) || Active(no)) {
        if (_claimTries == 0 && Interactable(claim) && now - _resultSince > 0.3) {
            ++_claimTries;
            Tap(claim, now);
            _busyUntil = now + 1.5;
        } else if (Active(no)) {
            Tap(no, now);
            _busyUntil = now + 0.5;
        }
    }
}

bool Autoplay::GarageStep(double now, double dt) {
    if (PopupStep(now)) return true;
    const TutorialStates ts = TutorialManager::CurrentState();
    if (ts != TutorialStates::Finished && ts != TutorialStates::Idle) return TutorialStep(now, dt);
    if (DeskStep(now, dt)) return true;
    // Nothing left to do on the ground: fly.
    return LiftOff(now);
}

bool Autoplay::LiftOff(double now) {
    if (!Interactable(kLiftOff)) return false;
    _bestPart = BestMountedLevel();
    Tap(kLiftOff, now);
    _liftOffAt = now;
    _phase = Phase::Flight;
    _holding = false;
    _releasedAt = -1;
    _extraFuelTried = false;
    _busyUntil = now + 1.2;  // the rocket tilts to its angle before it can be steered
    return true;
}

bool Autoplay::TutorialStep(double now, double dt) {
    switch (TutorialManager::CurrentState()) {
        case TutorialStates::Buy:
            return Tap(kBuy, now);
        case TutorialStates::DragDrop:
        case TutorialStates::Merge:
        case TutorialStates::CollectableClick:
            return DeskStep(now, dt);
        case TutorialStates::OpenUpgradePanel:
            return Tap(kUpgrades + "OpenButton", now);
        case TutorialStates::IncomeUpgrade:
            return Tap(kUpgrades + "Popup/Income/BuyButton", now);
        default:
            break;
    }
    return LiftOff(now);
}

bool Autoplay::PopupStep(double now) {
    const std::string offline = "UI/Screens/Ingame/OfflinePopup/Card/";
    if (Active(offline + "Claim3x") || Active(offline + "Claim")) {
        if (_claimTries == 0 && Interactable(offline + "Claim3x")) {
            ++_claimTries;
            return Tap(offline + "Claim3x", now), _busyUntil = now + 1.5, true;
        }
        return Tap(offline + "Claim", now);
    }
    const std::string vip = "UI/Screens/Ingame/VipPopup/Card/";
    if (Active(vip + "ClaimAll") || Active(vip + "Claim")) {
        if (_claimTries == 0 && Interactable(vip + "ClaimAll")) {
            ++_claimTries;
            return Tap(vip + "ClaimAll", now), _busyUntil = now + 1.5, true;
        }
        if (Active(vip + "MoneyItem")) Tap(vip + "MoneyItem", now);
        return Tap(vip + "Claim", now);
    }
    _claimTries = 0;
    if (Active("UI/Screens/Ingame/Settings/Popup/Panel/CloseButton"))
        return Tap("UI/Screens/Ingame/Settings/Popup/Panel/CloseButton", now);
    if (Active(kShop + "Popup/CloseButton")) return Tap(kShop + "Popup/CloseButton", now);
    if (Active(kUpgrades + "Popup/CloseButton")) {
        // Buy what the diamonds allow, a few taps per visit, then close.
        for (const char* u : {"Popup/Income/BuyButton", "Popup/ModuleBaseLevel/BuyButton",
                              "Popup/OfflineEarning/BuyButton"})
            if (_upgradeTaps < 6 && Interactable(kUpgrades + u))
                return ++_upgradeTaps, Tap(kUpgrades + u, now);
        return Tap(kUpgrades + "Popup/CloseButton", now);
    }
    if (Active("UI/Blueprints/BlueprintCanvas/ReturnButton"))
        return Tap("UI/Blueprints/BlueprintCanvas/ReturnButton", now);
    return false;
}

bool Autoplay::DeskStep(double now, double dt) {
    auto* m = M();
    DeskController* desk = m ? m->deskController : nullptr;
    RocketController* rc = Rocket();
    if (!desk || !rc) return false;
    const TutorialStates ts = TutorialManager::CurrentState();
    const bool tutorial = ts != TutorialStates::Finished && ts != TutorialStates::Idle;
    const int cap = MergeCap();
    std::vector<DeskSlot*> slots;
    for (DeskSlot* s : desk->deskSlots)
        if (s && s->gameObject()->activeInHierarchy()) slots.push_back(s);

    // Every desk move is checked at the next decision: one that changed nothing is tried once
    // more, then left for this garage visit, and the next sensible move is made instead.
    CheckLastMove();
    auto tap = [&](const std::string& path) {
        return !MoveFailedBefore(path) && DeskMove(path, Tap(path, now));
    };
    auto drag = [&](const std::string& from, const std::string& to) {
        const std::string key = from + " -> " + to;
        return !MoveFailedBefore(key) && DeskMove(key, Drag(from, to, now, dt));
    };
    // Boxes on the desk open with a tap (a box hidden behind a tall part waits).
    for (DeskSlot* s : slots) {
        if (s->slotState == RocketPartType::LootBox && s->lootBox &&
            tap(s->lootBox->gameObject()->Path()))
            return true;
        if (s->slotState == RocketPartType::VipLootBox && s->vipLootBox &&
            tap(s->vipLootBox->gameObject()->Path()))
            return true;
    }
    // Mount the best part of each kind: a better one swaps in, an equal one merges into the mount.
    for (RocketSlot* mount : rc->rocketSlots) {
        if (!mount || !mount->gameObject()->activeInHierarchy()) continue;
        const int have = PartLevel(mount);
        DeskSlot* best = nullptr;
        for (DeskSlot* s : slots) {
            if (s->slotState != mount->slotState || !s->slotPart) continue;
            const int l = PartLevel(s);
            const bool better = l > have || (l == have && l < cap && l > 0);
            if (better && (!best || l > PartLevel(best))) best = s;
        }
        if (best && drag(best->slotPart->gameObject()->Path(), mount->gameObject()->Path()))
            return true;
    }
    // The tutorial's merge step asks for a merge on the desk; its other steps for none.
    if (tutorial && ts != TutorialStates::Merge) return false;
    // Merge equal parts on the desk, lowest level first (the cheapest room to make).
    for (int level = 1; level < cap; ++level)
        for (RocketPartType kind :
             {RocketPartType::Booster, RocketPartType::FuelTank, RocketPartType::HeatShield}) {
            DeskSlot* a = nullptr;
            for (DeskSlot* s : slots) {
                if (s->slotState != kind || PartLevel(s) != level) continue;
                if (!a) {
                    a = s;
                    continue;
                }
                // Either part onto the other: one of them may stand where a touch reaches it.
                if (a->slotPart && drag(a->slotPart->gameObject()->Path(), s->gameObject()->Path()))
                    return true;
                if (s->slotPart && drag(s->slotPart->gameObject()->Path(), a->gameObject()->Path()))
                    return true;
            }
        }
    int free = 0;
    for (DeskSlot* s : slots) free += s->slotState == RocketPartType::Empty;
    // Buy while the money lasts and the desk has room.
    // A tap on the buy button that buys nothing (money unchanged) five times running: give up
    // buying until the next flight instead of tapping for ever.
    const int64_t money = CurrencyManager::Instance ? CurrencyManager::Instance->Money() : 0;
    if (_buyTaps > 0 && money == _moneyAtBuy) {
        if (_buyTaps >= 5) _buyBlocked = true;
    } else {
        _buyTaps = 0;
    }
    if (free > 0 && !_buyBlocked && Interactable(kBuy)) {
        ++_buyTaps;
        _moneyAtBuy = money;
        return Tap(kBuy, now);
    }
    if (free > 0 && !_freePartTried && Interactable(kFreePart))
        return _freePartTried = true, Tap(kFreePart, now);
    // Upgrades once per garage visit when the diamonds have grown.
    const int64_t diamonds = CurrencyManager::Instance ? CurrencyManager::Instance->Diamonds() : 0;
    if (!_upgradeVisited && Interactable(kUpgrades + "OpenButton") &&
        diamonds != _diamondsAtUpgrade) {
        _upgradeVisited = true;
        _upgradeTaps = 0;
        _diamondsAtUpgrade = diamonds;
        return Tap(kUpgrades + "OpenButton", now);
    }
    // The next rocket as soon as it is affordable (more mounts and speed).
    if (Interactable(kShop + "Buttons/NextRocket/Button"))
        return Tap(kShop + "Buttons/NextRocket/Button", now);
    // A full desk with nothing to merge: sell the weakest part that can no longer help.
    if (free == 0 && Active("Desk/Sell")) {
        // A part whose sale a touch could not make (a taller part in front hides it) is passed
        // over for the next weakest, so a full desk never stays full for good.
        DeskSlot* worst = nullptr;
        for (DeskSlot* s : slots)
            if (IsPart(s->slotState) && s->slotPart &&
                !MoveFailedBefore(s->slotPart->gameObject()->Path() + " -> Desk/Sell") &&
                (!worst || PartLevel(s) < PartLevel(worst)))
                worst = s;
        if (worst && drag(worst->slotPart->gameObject()->Path(), "Desk/Sell")) return true;
    }
    return false;
}

// How far to the side the bot goes for a collectable (world units).
constexpr float kCollectReach = 12.f;

void Autoplay::FlightStep(double now, double dt) {
    (void)dt;
    RocketController* rc = Rocket();
    const float w = static_cast<float>(_engine.input.screenWidth);
    const float holdY = static_cast<float>(_engine.input.screenHeight) * 0.4f;
    // The extra-fuel offer: one advertisement per flight.
    const std::string extra = kOverlay + "ExtraFuel/Popup/Claim";
    if (!_extraFuelTried && Interactable(extra)) {
        if (_holding) {
            _touches.push_back({now, false, {_pointerX, holdY}});
            _holding = false;
            _releasedAt = now;
            return;
        }
        _extraFuelTried = true;
        Tap(extra, now);
        _busyUntil = now + 1.0;
        return;
    }
    bool alert = false;
    if (engine::GameObject* go = _engine.Find(kOverlay + "HeatAlert"))
        if (auto* h = go->GetComponent<HeatAlert>())
            alert = go->activeInHierarchy() && h->highTemperatureCanvas &&
                    h->highTemperatureCanvas->enabled();
    if (_holding && alert) {
        // Hot: let go and let the engine cool.
        _touches.push_back({now, false, {_pointerX, holdY}});
        _holding = false;
        _releasedAt = now;
        return;
    }
    if (!_holding) {
        if (alert || (_releasedAt >= 0 && now - _releasedAt < 0.3)) return;
        _pointerX = w * 0.5f;
        _touches.push_back({now, true, {_pointerX, holdY}});
        _holding = true;
        ++_actions;
        _lastAction = "hold to boost";
        return;
    }
    if (!rc || !M() || !M()->inputManager) return;
    // Steer: aim at the nearest collectable ahead, else at the target planet.
    const engine::Vec3 at = rc->transform()->position();
    engine::Vec3 target = at + engine::Vec3(0, 100, 0);
    float bestDy = 1e9f;
    if (_collectablesAt < 0 || now < _collectablesAt || now - _collectablesAt > 0.5) {
        _collectables.clear();
        for (Collectable* c : _engine.FindObjectsOfType<Collectable>())
            _collectables.emplace_back(c);
        _collectablesAt = now;
    }
    for (const engine::Ref<Collectable>& ref : _collectables) {
        Collectable* c = ref.get();
        if (!c || !c->gameObject()->activeInHierarchy() || c->isCollect) continue;
        const engine::Vec3 p = c->transform()->position();
        const float dy = p.y - at.y;
        // Items far off the launch line pull the rocket away from the planet: leave those.
        if (dy > 5 && dy < 250 && std::abs(p.x - at.x) < kCollectReach && dy < bestDy)
            bestDy = dy, target = p;
    }
    if (bestDy > 1e8f) {
        if (engine::GameObject* planets = _engine.Find("Planets/TargetPlanetParent"))
            for (engine::Transform* t : planets->transform()->children())
                if (t->gameObject()->activeInHierarchy()) {
                    target = t->position();
                    break;
                }
    }
    const float dx = target.x - at.x, dy = std::max(20.f, target.y - at.y);
    // A positive angle leans the nose left (counter-clockwise).
    const float wanted = std::clamp(-glm::degrees(std::atan2(dx, dy)), -45.f, 45.f);
    InputManager* input = M()->inputManager;
    const float sensitivity = input->swerveSensitivty ? input->swerveSensitivty->value() : 1.f;
    if (sensitivity <= 0) return;
    const float da = (wanted - input->swerveAngle) / 90.f;  // in units of the steering range
    if (std::abs(da) < 0.01f) return;
    float move = std::clamp(da / sensitivity, -0.05f, 0.05f) * w;
    const float nx = _pointerX + move;
    if (nx < 2 || nx > w - 2) {
        // Out of room on the screen: lift the finger and put it down again in the middle.
        _touches.push_back({now, false, {_pointerX, holdY}});
        _holding = false;
        _releasedAt = now - 0.25;
        return;
    }
    _pointerX = nx;
    _touches.push_back({now, true, {_pointerX, holdY}});
}
