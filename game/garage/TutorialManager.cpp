#include "game/garage/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/Strings.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/flight/SceneLookup.h"
#include "game/garage/ClickHandCustom.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;
using S = TutorialStates;

const SaveKey TutorialManager::isMergeFinished("isMergeFinished");

namespace {

// Which blockers a step switches on. closePrevent may also be left as it is.
enum class Close { Off, On, Keep };
struct Blockers {
    bool income, liftOff, module;
    Close close;
};

Blockers BlockersOf(S s) {
    switch (s) {
        case S::Buy:
            return {true, true, false, Close::Off};
        case S::DragDrop:
            return {true, true, true, Close::Off};
        case S::Go:
            return {true, false, true, Close::Off};
        case S::HoldForSpeed:
        case S::Release:
        case S::Swerve:
            return {false, false, false, Close::Off};
        case S::CollectableClick:
            return {true, true, true, Close::Off};
        case S::Merge:
            return {false, false, false, Close::Keep};
        case S::OpenUpgradePanel:
            return {true, true, true, Close::Off};
        case S::IncomeUpgrade:
            return {true, true, true, Close::On};
        case S::Finished:
            return {false, false, false, Close::Off};
        case S::Idle:
            return {false, false, false, Close::Keep};
    }
    return {false, false, false, Close::Keep};
}

// Room kept between the bubble (with its tail) and what it points at, in reference pixels, and
// the reach of a target that is no overlay control (a part on the desk, a mount on the rocket).
constexpr float kPromptGap = 16;
constexpr float kPromptTail = 48;
constexpr float kWorldTargetReach = 120;
// The ripple a pressing hand draws around its fingertip.
constexpr float kTapRipple = 120;
// The boost ring that follows a holding finger: its reach around its centre, which stands this
// share of the screen height above the fingertip.
constexpr float kBoostRingReach = 140;
constexpr float kBoostRingLift = 0.035f;
// The notch and the home bar: the bubble keeps this share of the screen height free.
constexpr float kPromptSafeTop = 0.04f;
constexpr float kPromptSafeBottom = 0.03f;
// How long (real seconds) a new step's bubble keeps finding its place while popups grow in.
// In flight the camera takes a few seconds to frame the climbing rocket.
constexpr float kPromptSettle = 0.8f;
constexpr float kPromptSettleInFlight = 4.f;

using engine::Rect;
using engine::Vec2;

bool Overlaps(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect Around(Vec2 centre, Vec2 size) {
    return Rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

// Screen pixels to the hand canvas's units: reference pixels from the screen's centre.
struct CanvasSpace {
    Vec2 centre;
    float scale = 1;
    bool operator()(const Rect& screen, Rect& out) const {
        if (!(scale > 0)) return false;
        out = Rect::MinMax((screen.min() - centre) / scale, (screen.max() - centre) / scale);
        return true;
    }
};

// What the overlay draws now, outside `skip` (the tutorial itself), in the renderer's order: the
// top-level widget of each picture or label (below the screen-wide holders), as screen boxes.
// Under a modal popup (a screen-wide dim that takes touches) only what lies above it counts.
struct Drawn {
    Rect box;
    engine::Transform* group;
};

void CollectDrawn(engine::Transform* t, engine::Transform* root, engine::Transform* skip,
                  const Rect& screen, std::vector<Drawn>& out) {
    engine::GameObject* go = t->gameObject();
    if (t == skip || !go->activeSelf()) return;
    if (auto* nested = go->GetComponent<engine::Canvas>(); nested && !nested->enabled()) return;
    auto full = [&](const Rect& r) {
        return r.width >= 0.9f * screen.width && r.height >= 0.9f * screen.height;
    };
    if (auto* rt = go->GetComponent<engine::RectTransform>()) {
        for (const auto& c : go->components()) {
            auto* g = engine::ComponentCast<engine::Graphic>(c.get());
            if (!g || !g->enabled() || g->drawColor().a <= 0.02f) continue;
            if (auto* text = engine::ComponentCast<engine::Text>(c.get());
                text && text->text.empty())
                continue;
            const Rect r = rt->ScreenRect();
            if (!(r.width > 0.5f) || !(r.height > 0.5f)) continue;
            if (full(r)) {
                if (g->raycastTarget && g->drawColor().a >= 0.3f) out.clear();  // a modal dim
                continue;
            }
            engine::Transform* group = t;
            for (engine::Transform* p = t; p && p != root; p = p->parent()) {
                auto* prt = p->gameObject()->GetComponent<engine::RectTransform>();
                if (!prt) break;
                if (!full(prt->ScreenRect())) group = p;
            }
            out.push_back({r, group});
        }
    }
    for (engine::Transform* child : t->children()) CollectDrawn(child, root, skip, screen, out);
}

std::vector<Drawn> DrawnWidgets(engine::Transform* skip, const Rect& screen) {
    std::vector<engine::Canvas*> canvases;
    for (engine::Canvas* c : engine::Engine::Current().FindObjectsOfType<engine::Canvas>())
        if (c->enabled() && c->renderMode == engine::RenderMode::ScreenSpaceOverlay &&
            c->isRootCanvas())
            canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Drawn> out;
    auto under = [skip](engine::Transform* t) {
        for (; t; t = t->parent())
            if (t == skip) return true;
        return false;
    };
    for (engine::Canvas* c : canvases) {
        if (under(c->transform())) continue;
        c->Place();  // lay the tree out now: a step may start before the frame's layout
        engine::RectTransform::LayoutTree(c->transform());
        CollectDrawn(c->transform(), c->transform(), skip, screen, out);
    }
    return out;
}

// The rocket's meshes through the main camera, as a screen box.
bool RocketOnScreen(Rect& out) {
    auto* m = SceneLookup::Level();
    RocketController* rocket = m && m->rocketManager ? m->rocketManager->rocketController : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!rocket || !camera) return false;
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (auto* mr : rocket->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!mr->enabled() || !mr->mesh) continue;
        const engine::Bounds b = mr->bounds();
        for (int i = 0; i < 8; ++i) {
            const engine::Vec3 corner =
                b.center + b.extents * engine::Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const engine::Vec3 p = camera->WorldToScreenPoint(corner);
            if (p.z <= 0) continue;
            lo = glm::min(lo, Vec2(p));
            hi = glm::max(hi, Vec2(p));
        }
    }
    if (!(lo.x <= hi.x)) return false;
    out = Rect::MinMax(lo, hi);
    return true;
}

}  // namespace

TutorialManager* TutorialManager::Current() {
    auto* m = SceneLookup::Level();
    return m ? m->tutorialManager : nullptr;
}

namespace {

struct StartingMoney {
    std::string saveKey = "totalCurrency";
    int64_t amount = 0;
};

StartingMoney& SavedMoneyStart() {
    static StartingMoney money;
    return money;
}

}  // namespace

void TutorialManager::SetStartingMoney(std::string saveKey, int64_t startingAmount) {
    SavedMoneyStart() = {std::move(saveKey), startingAmount};
}

TutorialStates TutorialManager::SavedState() {
    const bool has = SaveManager::HasKey(SaveManager::TutorialState);
    const int v = SaveManager::GetInt(SaveManager::TutorialState, 0);
    if (has && v >= 0 && v <= static_cast<int>(TutorialStates::Idle))
        return static_cast<TutorialStates>(v);
    // A lost or damaged step must not restart the tutorial over real progress: its first step
    // sets the money back to the start and blocks everything else. A save that has flown,
    // landed, bought or earned is past the tutorial.
    const StartingMoney& money = SavedMoneyStart();
    const bool progressed =
        SaveManager::GetInt(SaveManager::LiftOff, 0) > 0 ||
        SaveManager::GetInt(SaveManager::currentPlanet, 0) > 0 ||
        SaveManager::GetInt(SaveManager::lift_off_success, 1) > 1 ||
        SaveManager::GetInt(SaveManager::add_part_index, 1) > 1 ||
        SaveManager::GetLong(SaveKey::Parse(money.saveKey), money.amount) > money.amount;
    if (!has && !progressed) return TutorialStates::Buy;  // a new player
    const TutorialStates rebuilt = progressed ? TutorialStates::Finished : TutorialStates::Buy;
    const std::string what =
        has ? engine::Format("is %d, no tutorial step (0..11)", v) : std::string("is missing");
    engine::Log::Warn(engine::Format(
        "saved TutorialState %s; the save %s, so the tutorial is taken as %s", what.c_str(),
        progressed ? "shows progress" : "shows no progress", progressed ? "finished" : "new"));
    SaveManager::SetInt(SaveManager::TutorialState, static_cast<int>(rebuilt));
    return rebuilt;
}

TutorialStates TutorialManager::CurrentState() {
    TutorialManager* t = Current();
    return t ? t->TutorialState() : SavedState();
}

bool TutorialManager::IsMergeFinished() {
    return SaveManager::GetInt(isMergeFinished, 0) == 1;
}

bool TutorialManager::FirstLevelSucced() {
    return SaveManager::GetInt(SaveManager::FirstLevelSucced, 0) == 1;
}

TutorialStates TutorialManager::TutorialState() {
    tutorialState = SavedState();
    return tutorialState;
}

void TutorialManager::SetTutorialState(TutorialStates state) {
    tutorialState = state;
    EventManager::OnTutorialStateChanged.Raise(state);
    SaveManager::SetInt(SaveManager::TutorialState, static_cast<int>(state));
}

// ---- lifecycle -------------------------------------------------------------------------

void TutorialManager::OnEnable() {
    _subscriptions +=
        EventManager::OnGameStarted.Subscribe(Bind<&TutorialManager::OnGameStartedHandler>(this));
    _subscriptions += EventManager::OnRocketSpawned.Subscribe(
        Bind<&TutorialManager::OnRocketSpawnedHandler>(this));
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&TutorialManager::OnLiftOffHandler>(this));
    _subscriptions += EventManager::OnRocketLiftedOff.Subscribe(
        Bind<&TutorialManager::OnRocketLiftedOffHandler>(this));
    _subscriptions +=
        EventManager::OnHeatAlert.Subscribe(Bind<&TutorialManager::OnHeatAlertHandler>(this));
    _subscriptions += EventManager::OnGameSucceeded.Subscribe(
        Bind<&TutorialManager::OnGameSucceededHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&TutorialManager::OnRocketStartLandingHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&TutorialManager::OnFuelEmptyHandler>(this));
    _subscriptions +=
        EventManager::OnHeatMax.Subscribe(Bind<&TutorialManager::OnHeatMaxHandler>(this));
    _subscriptions += EventManager::OnDeskPartSpawning.Subscribe(
        Bind<&TutorialManager::OnDeskPartSpawningHandler>(this));
    _subscriptions += EventManager::OnLootBoxesPlaced.Subscribe(
        Bind<&TutorialManager::OnLootBoxesPlacedHandler>(this));
    _subscriptions += EventManager::OnLootBoxOpened.Subscribe(
        Bind<&TutorialManager::OnLootBoxOpenedHandler>(this));
    _subscriptions +=
        EventManager::OnPartPlaced.Subscribe(Bind<&TutorialManager::OnPartPlacedHandler>(this));
}

void TutorialManager::OnDisable() {
    _subscriptions.Release();
}

// ---- the state machine -----------------------------------------------------------------

void TutorialManager::SwitchTutorialState(TutorialStates newTutorialState) {
    HideTutorial();
    ShowTutorial();
    if (TutorialState() == S::Merge) SaveManager::SetInt(isMergeFinished, 1);
    SetTutorialState(newTutorialState);
    ShowState(newTutorialState);
}

void TutorialManager::ShowState(TutorialStates s) {
    if (s == S::Buy) {
        // A new player always starts from the designers' starting money: enough for one part.
        if (wallet) wallet->ResetToStartingMoney();
    }
    SetPrompt(s);
    if (clickHand) {
        switch (s) {
            case S::Buy:
                clickHand->StartBuyClick();
                break;
            case S::DragDrop:
            case S::Merge:
                clickHand->StartDragDrop();
                break;
            case S::Go:
                clickHand->StartGoClick();
                break;
            case S::HoldForSpeed:
                clickHand->StartHoldForSpeedRoutine();
                break;
            case S::Release:
                clickHand->StartReleaseForCooldownRoutine();
                break;
            case S::Swerve:
                clickHand->StartSwerve();
                break;
            case S::CollectableClick:
                clickHand->StartLootBoxClick();
                break;
            case S::OpenUpgradePanel:
                clickHand->StartOpenUpgradePanel();
                break;
            case S::IncomeUpgrade:
                clickHand->StarIncomeUpgradeClick();
                break;
            case S::Finished:
            case S::Idle:
                break;
        }
    }
    PlacePrompt(s);
    const bool inFlight = s == S::HoldForSpeed || s == S::Release || s == S::Swerve;
    _placeFor = inFlight ? kPromptSettleInFlight : kPromptSettle;
    const Blockers b = BlockersOf(s);
    SceneLookup::SetActive(incomePrevent, b.income);
    SceneLookup::SetActive(liftOffPrevent, b.liftOff);
    SceneLookup::SetActive(modulePrevent, b.module);
    if (b.close != Close::Keep) SetClosePrevent(b.close == Close::On);
    if (s == S::Finished) {
        EventManager::OnTutorialFinished.Raise();
        Finish();
    } else if (s == S::Idle) {
        HideTutorial();
    }
}

void TutorialManager::SetPrompt(TutorialStates s) {
    const auto i = static_cast<size_t>(s);
    if (i >= prompts.size() || prompts[i].text.empty()) return;
    const Prompt& p = prompts[i];
    if (!tutorialText) return;
    tutorialText->text = Strings::Get(p.text);
    const engine::Vec3 euler(0, 0, p.rotation);
    tutorialText->transform()->SetLocalEulerAngles(euler);
    if (engine::Transform* parent = tutorialText->transform()->parent()) {
        parent->SetLocalEulerAngles(euler);
        if (auto* bubble = parent->gameObject()->GetComponent<engine::RectTransform>())
            bubble->SetAnchoredPosition(p.position);
    }
}

void TutorialManager::PlacePrompt(TutorialStates s) {
    const auto i = static_cast<size_t>(s);
    if (!tutorialText || !clickHand || !clickHand->rectTransform || i >= prompts.size()) return;
    engine::Transform* bubbleT = tutorialText->transform()->parent();
    auto* bubble = bubbleT ? bubbleT->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* canvas = bubble ? bubble->canvas() : nullptr;
    if (!bubble || !canvas) return;
    const float scale = canvas->scaleFactor();
    const Rect area = canvas->rect();  // the screen in reference pixels, centred
    const Rect screen{0, 0, area.width * scale, area.height * scale};
    const CanvasSpace ToLocal{screen.center(), scale};
    const bool flight = s == S::HoldForSpeed || s == S::Release || s == S::Swerve;

    // The points the hand visits in this step, in the hand canvas's units (centre origin), and
    // how far around each the target reaches when no overlay control lies under it.
    engine::RectTransform* hand = clickHand->rectTransform;
    struct Point {
        Vec2 at;
        float reach;
    };
    std::vector<Point> points{{hand->anchoredPosition(), kWorldTargetReach}};
    if (s == S::DragDrop || s == S::Merge)  // the drag ends on a mount, taller than a desk part
        points.push_back({clickHand->rocketBosterPosition, 2 * kWorldTargetReach});
    if (s == S::Swerve)
        points = {{clickHand->swervePositon - Vec2(200, 0), 0},
                  {clickHand->swervePositon + Vec2(200, 0), 0}};
    if (s == S::HoldForSpeed || s == S::Release)  // the finger holds here; its boost ring shows
        points.push_back({clickHand->holdForSpeedPositon + Vec2(0, kBoostRingLift * area.height),
                          kBoostRingReach});

    // What the bubble must leave clear: the hand at each point, the target under each tip (a
    // control with its whole panel or window), and the steering arrows.
    const std::vector<Drawn> drawn = DrawnWidgets(transform(), screen);
    const Rect handRect = hand->rect();
    Vec2 lo(INFINITY), hi(-INFINITY);
    auto grow = [&](const Rect& r) {
        lo = glm::min(lo, r.min());
        hi = glm::max(hi, r.max());
    };
    std::vector<engine::Transform*> targets;
    for (const Point& p : points) {
        grow(Rect{p.at.x + handRect.xMin(), p.at.y + handRect.yMin(), handRect.width,
                  handRect.height});
        grow(Around(p.at, Vec2(kTapRipple)));  // the ring a tap draws around the fingertip
        const Vec2 tip = screen.center() + p.at * scale;
        engine::Transform* group = nullptr;
        for (const Drawn& d : drawn)
            if (d.box.Contains(tip)) group = d.group;  // the topmost one under the tip
        if (group) {
            targets.push_back(group);
            for (const Drawn& d : drawn) {
                Rect local;
                if (d.group == group && ToLocal(d.box, local)) grow(local);
            }
        } else if (p.reach > 0) {
            grow(Around(p.at, Vec2(2 * p.reach)));
        }
    }
    if (clickHand->swerveArrow && clickHand->swerveArrow->activeInHierarchy())
        if (auto* arrows = clickHand->swerveArrow->GetComponent<engine::RectTransform>()) {
            Rect local;
            if (ToLocal(arrows->ScreenRect(), local)) grow(local);
        }
    const Rect target = Rect::MinMax(lo, hi);

    // Everything else drawn, and in flight the rocket, is to be left clear too where possible;
    // covering the rocket costs the most.
    struct Keep {
        Rect box;
        float weight;
    };
    std::vector<Keep> others;
    for (const Drawn& d : drawn) {
        Rect local;
        if (std::find(targets.begin(), targets.end(), d.group) == targets.end() &&
            ToLocal(d.box, local))
            others.push_back({local, 1});
    }
    Rect rocket;
    if (flight && RocketOnScreen(rocket) && ToLocal(rocket, rocket)) others.push_back({rocket, 20});

    const Vec2 size = bubble->sizeDelta();
    const float top = area.yMax() - area.height * kPromptSafeTop;
    const float bottom = area.yMin() + area.height * kPromptSafeBottom;
    auto fits = [&](const Rect& r) {
        return r.xMin() >= area.xMin() && r.xMax() <= area.xMax() && r.yMin() >= bottom &&
               r.yMax() <= top;
    };
    auto covered = [&](const Rect& r) {
        float sum = 0;
        for (const Keep& o : others) {
            const float w = std::min(r.xMax(), o.box.xMax()) - std::max(r.xMin(), o.box.xMin());
            const float h = std::min(r.yMax(), o.box.yMax()) - std::max(r.yMin(), o.box.yMin());
            if (w > 0 && h > 0) sum += w * h * o.weight;
        }
        return sum;
    };
    // Turned over (180) the tail points down, so the bubble stands above its target; upright it
    // stands below. The other side, then beside the target, are the fallbacks.
    const bool wantAbove = std::fabs(std::remainder(prompts[i].rotation, 360.f)) > 90.f;
    const float aboveY = target.yMax() + kPromptGap + kPromptTail + size.y / 2;
    const float belowY = target.yMin() - kPromptGap - kPromptTail - size.y / 2;
    const float cx = std::clamp(target.center().x, area.xMin() + size.x / 2,
                                std::max(area.xMin() + size.x / 2, area.xMax() - size.x / 2));
    struct Candidate {
        Vec2 at;
        bool tail;  // the tail points at the target
    };
    std::vector<Candidate> candidates;
    for (float y : {wantAbove ? aboveY : belowY, wantAbove ? belowY : aboveY}) {
        const bool tailSide = y == (wantAbove ? aboveY : belowY);
        for (int k = 0; k <= 8; ++k) {
            const float shift = static_cast<float>((k + 1) / 2) * size.x / 4 * (k % 2 ? -1.f : 1.f);
            // The tail shows while it still points at the target from over it.
            candidates.push_back({Vec2(cx + shift, y), tailSide && k <= 2});
        }
    }
    for (float x :
         {target.xMin() - kPromptGap - size.x / 2, target.xMax() + kPromptGap + size.x / 2})
        for (int k = 0; k <= 8; ++k) {
            const float shift = static_cast<float>((k + 1) / 2) * size.y / 2 * (k % 2 ? -1.f : 1.f);
            candidates.push_back({Vec2(x, target.center().y + shift), false});
        }
    // The bubble with its tail, which stands out under a turned-over bubble and over an upright
    // one.
    auto footprint = [&](const Candidate& c) {
        Rect r = Around(c.at, size);
        if (c.tail) {
            r.height += kPromptTail;
            if (wantAbove) r.y -= kPromptTail;
        }
        return r;
    };
    // The first free place in that order; on a crowded screen the one that covers least.
    const Candidate* pick = nullptr;
    float least = INFINITY;
    for (const Candidate& c : candidates) {
        const Rect r = footprint(c);
        if (!fits(r) || Overlaps(r, target)) continue;
        const float cost = covered(r);
        if (cost < least) {
            least = cost;
            pick = &c;
        }
        if (cost <= 0) break;
    }
    Vec2 at = pick ? pick->at : Vec2(cx, wantAbove ? aboveY : belowY);
    at.y = std::clamp(at.y, bottom + size.y / 2, std::max(bottom + size.y / 2, top - size.y / 2));
    bubble->SetAnchoredPosition(at);
    if (engine::Transform* tail = bubbleT->Find("Tail"))
        tail->gameObject()->SetActive(!pick || pick->tail);
}

void TutorialManager::LateUpdate() {
    if (_placeFor <= 0) return;
    _placeFor -= engine::Time::unscaledDeltaTime();
    PlacePrompt(tutorialState);
}

void TutorialManager::SetClosePrevent(bool on) {
    if (!closePrevent) return;
    closePrevent->SetActive(on);
    if (engine::Transform* parent = closePrevent->transform()->parent())
        if (auto* canvas = parent->gameObject()->GetComponent<engine::Canvas>())
            canvas->SetEnabled(on);
}

void TutorialManager::StartTutorial() {
    if (TutorialState() == S::Finished) return;
    if (SceneLookup::CurrentPlanetIndex() == 1) {
        EventManager::OnUpgradePopupForceOpened.Raise();
        SwitchTutorialState(S::IncomeUpgrade);
    } else {
        const S saved = TutorialState();
        SwitchTutorialState(saved == S::Swerve ? S::Idle : saved);
    }
    if (TutorialState() == S::OpenUpgradePanel) SwitchTutorialState(S::IncomeUpgrade);
}

void TutorialManager::Finish() {
    HideTutorial();
    SceneLookup::SetActive(incomePrevent, false);
    SceneLookup::SetActive(liftOffPrevent, false);
    SceneLookup::SetActive(modulePrevent, false);
    SetClosePrevent(false);
}

void TutorialManager::HideTutorial() {
    _placeFor = 0;
    if (clickHand) {
        clickHand->CanvasEnable(false);
        clickHand->StopAllRoutines();
    }
    SceneLookup::SetActive(incomePrevent, false);
    SceneLookup::SetActive(liftOffPrevent, false);
    SceneLookup::SetActive(modulePrevent, false);
}

void TutorialManager::ShowTutorial() {
    if (clickHand) clickHand->CanvasEnable(true);
}

// ---- events ----------------------------------------------------------------------------

void TutorialManager::OnGameStartedHandler() {
    EventManager::OnTutorialStateChanged.Raise(TutorialState());
    StartTutorial();
}

void TutorialManager::OnRocketSpawnedHandler(RocketController*) {
    if (gameState && *gameState == GameState::Ingame) StartTutorial();
}

void TutorialManager::OnLiftOffHandler() {
    if (TutorialState() != S::Go) return;
    SwitchTutorialState(SaveManager::GetInt(SaveManager::LiftOff, 0) != 0 ? S::Swerve
                                                                          : S::HoldForSpeed);
}

// The rocket tells its lift-off before it counts the flight, so the first flight teaches the
// boost and later ones the steering, whichever of the lift-off's listeners runs first.
void TutorialManager::OnRocketLiftedOffHandler(bool isFirstFlight) {
    if (TutorialState() != S::Go) return;
    SwitchTutorialState(isFirstFlight ? S::HoldForSpeed : S::Swerve);
}

// While the heat alert shows, the boost lesson says to let go; once it clears, to hold again.
void TutorialManager::OnHeatAlertHandler(bool isAlertShown, float) {
    const TutorialStates state = TutorialState();
    if (isAlertShown && state == S::HoldForSpeed)
        SwitchTutorialState(S::Release);
    else if (!isAlertShown && state == S::Release)
        SwitchTutorialState(S::HoldForSpeed);
}

void TutorialManager::OnGameSucceededHandler() {
    SaveManager::SetInt(SaveManager::FirstLevelSucced, 1);
    HideTutorial();
}

void TutorialManager::OnRocketStartLandingHandler(Planet*, RocketController*) {
    HideTutorial();
}

void TutorialManager::OnFuelEmptyHandler() {
    HideTutorial();
    if (clickHand && clickHand->canvas) clickHand->canvas->gameObject()->SetActive(false);
}

void TutorialManager::OnHeatMaxHandler() {}

void TutorialManager::OnDeskPartSpawningHandler() {
    if (TutorialState() == S::Buy) SwitchTutorialState(S::DragDrop);
}

void TutorialManager::OnLootBoxesPlacedHandler() {
    const S s = TutorialState();
    if (s == S::HoldForSpeed || s == S::Release) SwitchTutorialState(S::CollectableClick);
}

void TutorialManager::OnLootBoxOpenedHandler() {
    const S s = TutorialState();
    if (s != S::Idle && s != S::OpenUpgradePanel && s != S::Finished) SwitchTutorialState(S::Merge);
}

void TutorialManager::OnPartPlacedHandler(bool merged, bool isTutorialStep) {
    if (merged) Finish();
    if (!isTutorialStep) return;
    const S s = TutorialState();
    if (s == S::DragDrop || s == S::Merge) SwitchTutorialState(S::Go);
}
