#include "game/garage/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "game/content/GameAssets.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/flight/PlanetManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Managers.h"
#include "game/flow/SceneLookup.h"
#include "game/garage/ClickHandCustom.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::CurrencyManager;
using Orrinth::Scripts::Managers::GameManager;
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
constexpr float kPromptGap = 30;
constexpr float kPromptTail = 48;
constexpr float kWorldTargetReach = 120;
// The notch and the home bar: the bubble keeps this share of the screen height free.
constexpr float kPromptSafeTop = 0.04f;
constexpr float kPromptSafeBottom = 0.03f;

// The smallest shown button under a screen point, as a rectangle in `space`'s local units.
bool ControlUnder(engine::Vec2 screen, engine::RectTransform* space, engine::Rect& out) {
    float best = INFINITY;
    for (engine::Button* b : engine::Engine::Current().FindObjectsOfType<engine::Button>()) {
        auto* rt = b->gameObject()->GetComponent<engine::RectTransform>();
        if (!rt || !b->enabled()) continue;
        engine::Canvas* canvas = rt->canvas();
        if (canvas && canvas->rootCanvas() && !canvas->rootCanvas()->enabled()) continue;
        const engine::Rect r = rt->ScreenRect();
        if (!r.Contains(screen) || r.width * r.height >= best) continue;
        engine::Vec2 lo, hi;
        if (!space->ScreenPointToLocalPoint(r.min(), lo) || !space->ScreenPointToLocalPoint(r.max(), hi))
            continue;
        best = r.width * r.height;
        out = engine::Rect::MinMax(lo, hi);
    }
    return best < INFINITY;
}

GameState CurrentGameState() {
    if (GameManager* gm = GameManager::instance; gm && gm->stateVariable)
        return gm->stateVariable->state;
    return GameAssets::Instance().gameState.state;
}

}  // namespace

TutorialManager* TutorialManager::Current() {
    auto* m = InstanceManager::Managers::instance;
    return m ? m->tutorialManager : nullptr;
}

TutorialStates TutorialManager::SavedState() {
    const int v = SaveManager::GetInt(SaveManager::TutorialState, 0);
    if (v < 0 || v > static_cast<int>(TutorialStates::Idle)) {
        engine::Log::Warn(
            engine::Format("saved TutorialState %d is no tutorial step (0..11); Buy used", v));
        return TutorialStates::Buy;
    }
    return static_cast<TutorialStates>(v);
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
    EventManager::OnGameStarted += Bind<&TutorialManager::OnGameStartedHandler>(this);
    EventManager::OnRocketSpawned += Bind<&TutorialManager::OnRocketSpawnedHandler>(this);
    EventManager::OnLiftOff += Bind<&TutorialManager::OnLiftOffHandler>(this);
    EventManager::OnGameSucceeded += Bind<&TutorialManager::OnGameSucceededHandler>(this);
    EventManager::OnRocketStartLanding += Bind<&TutorialManager::OnRocketStartLandingHandler>(this);
    EventManager::OnFuelEmpty += Bind<&TutorialManager::OnFuelEmptyHandler>(this);
    EventManager::OnHeatMax += Bind<&TutorialManager::OnHeatMaxHandler>(this);
}

void TutorialManager::OnDisable() {
    EventManager::OnGameStarted -= Bind<&TutorialManager::OnGameStartedHandler>(this);
    EventManager::OnRocketSpawned -= Bind<&TutorialManager::OnRocketSpawnedHandler>(this);
    EventManager::OnLiftOff -= Bind<&TutorialManager::OnLiftOffHandler>(this);
    EventManager::OnGameSucceeded -= Bind<&TutorialManager::OnGameSucceededHandler>(this);
    EventManager::OnRocketStartLanding -= Bind<&TutorialManager::OnRocketStartLandingHandler>(this);
    EventManager::OnFuelEmpty -= Bind<&TutorialManager::OnFuelEmptyHandler>(this);
    EventManager::OnHeatMax -= Bind<&TutorialManager::OnHeatMaxHandler>(this);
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
        auto& money = GameAssets::Instance().Long("totalCurrency");
        money.SetValue(money.defaultValue);
        if (CurrencyManager* c = CurrencyManager::Instance) c->IncreaseCurrency(0, false);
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
    tutorialText->text = p.text;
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
    engine::Transform* spaceT = bubbleT ? bubbleT->parent() : nullptr;
    auto* space = spaceT ? spaceT->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* canvas = bubble ? bubble->canvas() : nullptr;
    if (!bubble || !canvas) return;

    // The points the hand visits in this step, in the hand canvas's units (centre origin).
    engine::RectTransform* hand = clickHand->rectTransform;
    std::vector<engine::Vec2> points{hand->anchoredPosition()};
    if (s == S::DragDrop || s == S::Merge) points.push_back(clickHand->rocketBosterPosition);
    if (s == S::Swerve) {
        points = {clickHand->swervePositon - engine::Vec2(200, 0),
                  clickHand->swervePositon + engine::Vec2(200, 0)};
    }
    // What must stay clear: the hand's picture at each point and the control under each tip.
    const engine::Rect handRect = hand->rect();
    engine::Vec2 lo(INFINITY), hi(-INFINITY);
    for (size_t k = 0; k < points.size(); ++k) {
        const engine::Vec2 p = points[k];
        // A drag ends on a mount of the rocket, which stands taller than a part on the desk.
        const float reach = k > 0 && (s == S::DragDrop || s == S::Merge) ? 2 * kWorldTargetReach
                                                                          : kWorldTargetReach;
        lo = glm::min(lo, p + handRect.min());
        hi = glm::max(hi, p + handRect.max());
        engine::Rect control{p.x - reach, p.y - reach, 2 * reach, 2 * reach};
        if (space) {
            const engine::Vec2 screen = hand->LocalPointToScreenPoint(engine::Vec2(0, 0)) +
                                        (p - hand->anchoredPosition()) * canvas->scaleFactor();
            engine::Rect found;
            if (ControlUnder(screen, space, found)) control = found;
        }
        lo = glm::min(lo, control.min());
        hi = glm::max(hi, control.max());
    }

    const engine::Rect area = canvas->rect();  // the screen in reference pixels, centred
    const float top = area.yMax() - area.height * kPromptSafeTop;
    const float bottom = area.yMin() + area.height * kPromptSafeBottom;
    const float h = bubble->sizeDelta().y;
    const float above = hi.y + kPromptGap + kPromptTail + h / 2;
    const float below = lo.y - kPromptGap - kPromptTail - h / 2;
    // Turned over (180) the tail points down, so the bubble stands above its target.
    const bool wantAbove = std::fabs(std::remainder(prompts[i].rotation, 360.f)) > 90.f;
    const bool roomAbove = above + h / 2 <= top;
    const bool roomBelow = below - h / 2 >= bottom;
    const float y = wantAbove ? (roomAbove || !roomBelow ? above : below)
                              : (roomBelow || !roomAbove ? below : above);
    const float halfW = bubble->sizeDelta().x / 2;
    const float centre = (lo.x + hi.x) / 2;
    const float x = std::clamp(centre, area.xMin() + halfW, std::max(area.xMin() + halfW, area.xMax() - halfW));
    bubble->SetAnchoredPosition(engine::Vec2(x, std::clamp(y, bottom + h / 2, top - h / 2)));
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
    if (CurrentGameState() == GameState::Ingame) StartTutorial();
}

void TutorialManager::OnLiftOffHandler() {
    if (TutorialState() != S::Go) return;
    SwitchTutorialState(SaveManager::GetInt(SaveManager::LiftOff, 0) != 0 ? S::Swerve
                                                                          : S::HoldForSpeed);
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
