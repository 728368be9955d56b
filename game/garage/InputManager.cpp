// Sections: lifecycle, properties, the frame (grab, drag, drop), drops, steering.
#include "game/garage/InputManager.h"

#include <algorithm>
#include <string>

#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/flow/Managers.h"
#include "game/garage/DeskController.h"
#include "game/garage/DropRules.h"
#include "game/garage/GarageLinks.h"
#include "game/garage/RocketPart.h"
#include "game/garage/RocketPartDetector.h"
#include "game/garage/RocketSlot.h"
#include "game/garage/SellSlot.h"
#include "game/garage/Slot.h"
#include "game/garage/TutorialManager.h"
#include "game/core/Strings.h"

using engine::Input;
using engine::Vec2;
using engine::Vec3;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

int InputManager::maxMergeLevel = 23;

namespace {

int PartLevel(const Slot* slot) {
    return slot && slot->slotPart ? slot->slotPart->Level() : 0;
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------

void InputManager::OnEnable() {
    EventManager::OnGameStarted += Bind<&InputManager::OnGameStartedHandler>(this);
    EventManager::OnLiftOff += Bind<&InputManager::OnLiftOffHandler>(this);
    EventManager::OnAnyPopupOpened += Bind<&InputManager::OnAnyPopupOpenedHandler>(this);
}

void InputManager::OnDisable() {
    EventManager::OnGameStarted -= Bind<&InputManager::OnGameStartedHandler>(this);
    EventManager::OnLiftOff -= Bind<&InputManager::OnLiftOffHandler>(this);
    EventManager::OnAnyPopupOpened -= Bind<&InputManager::OnAnyPopupOpenedHandler>(this);
}

void InputManager::Start() {
    isDeskInputActive = true;
}

void InputManager::Update() {
    HandleInput();
}

void InputManager::OnGameStartedHandler() {
    isDeskInputActive = true;
}

void InputManager::OnLiftOffHandler() {
    isDeskInputActive = false;
    isRocketInputActive = true;
    _isFirstDeltaCalculated = false;
}

void InputManager::OnAnyPopupOpenedHandler(bool isShown) {
    isDeskInputActive = !isShown;
}

// ---- properties ------------------------------------------------------------------------

void InputManager::SetGrab(RocketPart* part) {
    grab = part;
    if (!part)
        EventManager::OnVisibilityIndicatorCanvasGroup.Raise(true);
    else if (part->rocketPartType == RocketPartType::HeatShield ||
             part->rocketPartType == RocketPartType::FuelTank)
        EventManager::OnVisibilityIndicatorCanvasGroup.Raise(false);
}

int InputManager::MergeLevel() {
    int v = SaveManager::GetInt(SaveManager::MergeLevel, 2);
    if (v < 1) {
        // No play writes a cap below 1; with it nothing could ever merge.
        engine::Log::Warn(engine::Format("saved MergeLevel %d is below 1; 2 used", v));
        v = 2;
    }
    // Above the top level the cap no longer matters (the top level refuses first), so it is
    // read as the top level; that also keeps "cap + 1" in the refusal text from overflowing.
    mergeLevel = std::min(v, maxMergeLevel);
    return mergeLevel;
}

void InputManager::SetMergeLevel(int value) {
    mergeLevel = value;
    SaveManager::SetInt(SaveManager::MergeLevel, value);
}

void InputManager::SetAngle(float angle) {
    swerveAngle = std::clamp(angle, -45.f, 45.f);
    _currentAlpha = (swerveAngle + 45.f) / 90.f;
}

// ---- the frame -------------------------------------------------------------------------

void InputManager::HandleInput() {
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    const bool up = Input::GetMouseButtonUp(0);
    // A touch that begins on a button or panel of the overlay belongs to the overlay, from its
    // start to its end (the lift-off button's own release among them).
    if (down) _touchStartedOverUI = engine::EventSystem::IsPointerOverUI();
    const bool game = !_touchStartedOverUI;

    if (isRocketInputActive) {
        if (up) {
            if (game) EventManager::OnPressed.Raise(false);
            _isFirstDeltaCalculated = false;
        }
        if (down && game) EventManager::OnPressed.Raise(true);
        if (held && game) Steer();
    }
    if (isDeskInputActive) {
        if (up && game) EventManager::OnReleased.Raise();
        if (down && game && !grab && rocketPartDetector)
            SetGrab(rocketPartDetector->GrabRocketPart());
        if (grab) {
            if (held) Drag();
            if (up) Drop();
        }
    }
}

void InputManager::Drag() {
    if (!rocketPartDetector) return;
    // Over no slot at all the part and its target stay as they were, so a release beside the
    // desk still drops onto the slot last passed over.
    const Vec3 deskHit = rocketPartDetector->DetectOtherDeskSlot();
    if (deskHit != Vec3(0)) return;
    rocketPartDetector->DetectRocketSlot();
}

void InputManager::Drop() {
    SaveTransaction tx;  // one commit: both slots, and a sale's price
    RocketPart* g = grab;
    Slot* m = g->mySlot;
    Slot* o = g->otherSlot;
    if (!o || !m) {
        ReturnSlot();
        return;
    }
    switch (DropRules::Drop(m->slotState, g->Level(), o->slotState, PartLevel(o))) {
        case DropRules::Outcome::Sell:
            SellPart();
            break;
        case DropRules::Outcome::Move:
            SwapToEmpty();
            TutorialStep();
            break;
        case DropRules::Outcome::Merge:
            if (CheckMergeLevelAvailable(g->Level())) {
                Merge();
                TutorialStep();
            } else {
                ReturnSlot();
            }
            break;
        case DropRules::Outcome::Swap:
            Swap();
            TutorialStep();
            break;
        case DropRules::Outcome::Return:
            ReturnSlot();
            break;
    }
}

// ---- drops -----------------------------------------------------------------------------

bool InputManager::CheckMergeLevelAvailable(int level) {
    if (level >= maxMergeLevel) {
        EventManager::OnMessageSent.Raise(Strings::Get("merge.max"), Vec2(0, 0), 1.f);
        return false;
    }
    const int cap = MergeLevel();
    if (level >= cap) {
        EventManager::OnMessageSent.Raise(Strings::Format("merge.reach_planet", {std::to_string(cap + 1)}),
                                          Vec2(0, 0), 1.f);
        return false;
    }
    return true;
}

void InputManager::Release(RocketPart* part) {
    part->ReturnSlot();
    part->otherSlot = nullptr;
    SetGrab(nullptr);
}

void InputManager::Merge() {
    RocketPart* g = grab;
    if (!g || !g->mySlot || !g->otherSlot) return;
    Slot* m = g->mySlot;
    Slot* o = g->otherSlot;
    o->Initialize(m->slotState, PartLevel(o) + 1);
    o->transform()->SetLocalScale(Vec3(0));
    engine::DOScale(o->transform(), 1.f, 0.25f);
    m->Initialize(RocketPartType::Empty, 0);
    Release(g);
    GarageLinks::PlaySound("merge");
    EventManager::OnRocketModuleChanged.Raise();
    if (TutorialManager* t = TutorialManager::Current()) t->Finish();
}

void InputManager::SwapToEmpty() {
    RocketPart* g = grab;
    Slot* m = g->mySlot;
    Slot* o = g->otherSlot;
    GarageLinks::PlaySound(dynamic_cast<RocketSlot*>(o) ? "swap" : "addpart");
    o->Initialize(m->slotState, g->Level());
    m->Initialize(RocketPartType::Empty, 0);
    Release(g);
    EventManager::OnRocketModuleChanged.Raise();
}

void InputManager::Swap() {
    RocketPart* g = grab;
    Slot* m = g->mySlot;
    Slot* o = g->otherSlot;
    const RocketPartType t = o->slotState;
    const int k = PartLevel(o);
    const RocketPartType kind = g->rocketPartType;
    const int level = g->Level();
    o->Initialize(kind, level);
    if (dynamic_cast<RocketSlot*>(m)) {
        // A booster taken off the rocket: the mount gets the desk's part, or stays empty.
        if (k != 0)
            m->Initialize(t, k);
        else
            m->Initialize(m->slotState, 0);
    } else {
        if (k != 0)
            m->Initialize(t, k);
        else
            m->Initialize(RocketPartType::Empty, 0);
    }
    Release(g);
    GarageLinks::PlaySound("swap");
    EventManager::OnRocketModuleChanged.Raise();
}

void InputManager::SellPart() {
    RocketPart* g = grab;
    if (auto* sell = dynamic_cast<SellSlot*>(g->otherSlot)) sell->Sell(g->Level());
    g->mySlot->Initialize(RocketPartType::Empty, 0);
    Release(g);
    if (auto* m = InstanceManager::Managers::instance; m && m->deskController)
        m->deskController->SaveToPrefs();
    EventManager::OnRocketModuleChanged.Raise();
}

void InputManager::ReturnSlot() {
    Release(grab);
}

void InputManager::TutorialStep() {
    TutorialManager* t = TutorialManager::Current();
    if (!t) return;
    const TutorialStates s = t->TutorialState();
    if (s == TutorialStates::DragDrop || s == TutorialStates::Merge)
        t->SwitchTutorialState(TutorialStates::Go);
}

// ---- steering --------------------------------------------------------------------------

float InputManager::PointerViewportX() const {
    const Vec2 p = Input::mousePosition();
    if (engine::Camera* c = engine::Camera::main()) return c->ScreenToViewportPoint(Vec3(p, 0)).x;
    const int w = engine::Screen::width();
    return w > 0 ? p.x / static_cast<float>(w) : 0.5f;
}

void InputManager::Steer() {
    const float x = PointerViewportX();
    if (!_isFirstDeltaCalculated) {
        previousViewportX = x;
        _isFirstDeltaCalculated = true;
    }
    const float sensitivity = swerveSensitivty ? swerveSensitivty->value() : 1.f;
    _currentAlpha = std::clamp(_currentAlpha + (x - previousViewportX) * sensitivity, 0.f, 1.f);
    swerveAngle = -45.f + 90.f * _currentAlpha;
    previousViewportX = x;
}
