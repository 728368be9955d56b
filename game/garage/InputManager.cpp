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
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/core/Strings.h"
#include "game/garage/DeskController.h"
#include "game/garage/RocketPartDetector.h"
#include "game/garage/SellSlot.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/RocketPart.h"
#include "game/rocket/RocketSlot.h"
#include "game/rocket/Slot.h"
#include "game/rules/DeskRules.h"

using engine::Input;
using engine::Vec2;
using engine::Vec3;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

int PartLevel(const Slot* slot) {
    return slot && slot->slotPart ? slot->slotPart->Level() : 0;
}

// A slot as the desk rules see it.
rules::SlotContent ContentOf(Slot* slot) {
    return {slot->slotState, PartLevel(slot), dynamic_cast<RocketSlot*>(slot) != nullptr};
}

const char* SoundName(rules::DropSound sound) {
    switch (sound) {
        case rules::DropSound::AddPart:
            return "addpart";
        case rules::DropSound::Swap:
            return "swap";
        case rules::DropSound::Merge:
            return "merge";
        case rules::DropSound::None:
            break;
    }
    // Null means silence, and Apply tests for it before playing anything.
    return nullptr;
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------

void InputManager::OnEnable() {
    _subscriptions +=
        EventManager::OnGameStarted.Subscribe(Bind<&InputManager::OnGameStartedHandler>(this));
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&InputManager::OnLiftOffHandler>(this));
    _subscriptions += EventManager::OnAnyPopupOpened.Subscribe(
        Bind<&InputManager::OnAnyPopupOpenedHandler>(this));
}

void InputManager::OnDisable() {
    _subscriptions.Release();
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
    // Makes the first Steer of the flight only record where the pointer is, so an old position
    // cannot cause a sudden turn.
    _isFirstDeltaCalculated = false;
}

void InputManager::OnAnyPopupOpenedHandler(bool isShown) {
    isDeskInputActive = !isShown;
}

// ---- properties ------------------------------------------------------------------------

void InputManager::SetGrab(RocketPart* part) {
    // Every change of the held part goes through here so that the indicator event stays in step.
    // Letting go always raises true, but only a heat shield or fuel tank raises false; other kinds
    // leave the indicators alone.
    grab = part;
    if (!part)
        EventManager::OnVisibilityIndicatorCanvasGroup.Raise(true);
    else if (part->rocketPartType == RocketPartType::HeatShield ||
             part->rocketPartType == RocketPartType::FuelTank)
        EventManager::OnVisibilityIndicatorCanvasGroup.Raise(false);
}

// Reads the save on every call, so a cap changed elsewhere takes effect at the next drop or grab.
// The member is just a copy of the last result.
int InputManager::MergeLevel() {
    int v = SaveManager::GetInt(SaveManager::MergeLevel, 2);
    if (v < 1) {
        // No play writes a cap below 1; with it nothing could ever merge.
        engine::Log::Warn(engine::Format("saved MergeLevel %d is below 1; 2 used", v));
        v = 2;
    }
    // Above the top level the cap no longer matters (the top level refuses first), so it is
    // read as the top level; that also keeps "cap + 1" in the refusal text from overflowing.
    mergeLevel = std::min(v, RocketPart::MaxLevel());
    return mergeLevel;
}

void InputManager::SetMergeLevel(int value) {
    // Stored as given; the limits are applied when MergeLevel() next reads it back.
    mergeLevel = value;
    SaveManager::SetInt(SaveManager::MergeLevel, value);
}

void InputManager::SetAngle(float angle) {
    swerveAngle = std::clamp(angle, -45.f, 45.f);
    // Kept in step with the angle because Steer continues from this fraction: an angle of 22.5
    // gives 67.5 / 90 = 0.75.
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
        // Raised before Drop below, so listeners hear of the release while the part is still held
        // and the slots are unchanged.
        if (up && game) EventManager::OnReleased.Raise();
        if (down && game && !grab && rocketPartDetector)
            SetGrab(rocketPartDetector->GrabRocketPart());
        // Tests the held part and not where the touch began, so a part in hand is still dropped on
        // release. A part grabbed just above is already dragged in the same frame.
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
    const Vec3 deskHit = rocketPartDetector->DetectOtherDeskSlot(grab);
    // A zero vector is read as no desk slot found, and only then is a rocket slot tried, so desk
    // slots take precedence.
    if (deskHit != Vec3(0)) return;
    rocketPartDetector->DetectRocketSlot(grab);
}

// Collects both slots and the limits into plain values, lets the rules decide, and leaves every
// change to Apply. It needs a held part, which HandleInput checks before calling.
void InputManager::Drop() {
    SaveTransaction tx;  // one commit: both slots, and a sale's price
    RocketPart* g = grab;
    Slot* m = g->mySlot;
    Slot* o = g->otherSlot;
    // Without both a source and a target there is nothing to decide, so the part just goes back.
    if (!o || !m) {
        ReturnSlot();
        return;
    }
    rules::DropRequest request;
    request.heldKind = g->rocketPartType;
    request.heldLevel = g->Level();
    request.from = ContentOf(m);
    request.to = ContentOf(o);
    request.mergeCap = MergeLevel();
    request.topLevel = RocketPart::MaxLevel();
    Apply(rules::Drop(request));
}

// ---- drops -----------------------------------------------------------------------------

void InputManager::Apply(const rules::DropResult& r) {
    RocketPart* g = grab;
    Slot* m = g->mySlot;
    Slot* o = g->otherSlot;
    switch (r.outcome) {
        case rules::DropOutcome::Sell:
            SellPart();
            return;
        case rules::DropOutcome::Return:
            if (r.refusal == rules::MergeRefusal::TopLevel)
                EventManager::OnMessageSent.Raise(Strings::Get("merge.max"), Vec2(0, 0), 1.f);
            else if (r.refusal == rules::MergeRefusal::MergeCap)
                EventManager::OnMessageSent.Raise(
                    Strings::Format("merge.reach_planet", {std::to_string(r.refusalLevel)}),
                    Vec2(0, 0), 1.f);
            ReturnSlot();
            return;
        case rules::DropOutcome::Move:
        case rules::DropOutcome::Merge:
        case rules::DropOutcome::Swap:
            break;
    }
    // Both new contents come from the result and not from the slots, so overwriting the target
    // first loses nothing the source needs.
    o->Initialize(r.to.state, r.to.level);
    if (r.outcome == rules::DropOutcome::Merge) {
        // Shrunk to nothing after the new level is in place, so the merged part grows into view
        // over a quarter of a second.
        o->transform()->SetLocalScale(Vec3(0));
        engine::DOScale(o->transform(), 1.f, 0.25f);
    }
    m->Initialize(r.from.state, r.from.level);
    // Comes before the events, so that their listeners find no part held and both slots already
    // updated.
    Release(g);
    if (const char* sound = SoundName(r.sound)) GarageLinks::PlaySound(sound);
    EventManager::OnRocketModuleChanged.Raise();
    EventManager::OnPartPlaced.Raise(r.outcome == rules::DropOutcome::Merge, r.advancesTutorial);
}

// Takes the part as an argument because SetGrab(nullptr) clears the member. Clearing otherSlot
// keeps an old target from catching the part's next drop when it passes over no slot.
void InputManager::Release(RocketPart* part) {
    part->ReturnSlot();
    part->otherSlot = nullptr;
    SetGrab(nullptr);
}

// Merges the held part into its target directly. Unlike Drop, it passes only the two slots'
// contents, without the cap or the top level, and it does nothing unless a part is held and both
// slots are known.
void InputManager::Merge() {
    RocketPart* g = grab;
    if (!g || !g->mySlot || !g->otherSlot) return;
    Apply(rules::MergeInto(ContentOf(g->mySlot), ContentOf(g->otherSlot)));
}

void InputManager::SellPart() {
    RocketPart* g = grab;
    // The level is read for the sale before the part's slot is emptied.
    if (auto* sell = dynamic_cast<SellSlot*>(g->otherSlot)) sell->Sell(g->Level());
    g->mySlot->Initialize(RocketPartType::Empty, 0);
    Release(g);
    // Saved after the slot is emptied, so the stored desk no longer lists the sold part.
    if (auto* m = InstanceManager::Managers::instance; m && m->deskController)
        m->deskController->SaveToPrefs();
    EventManager::OnRocketModuleChanged.Raise();
}

void InputManager::ReturnSlot() {
    Release(grab);
}

// ---- steering --------------------------------------------------------------------------

float InputManager::PointerViewportX() const {
    const Vec2 p = Input::mousePosition();
    if (engine::Camera* c = engine::Camera::main()) return c->ScreenToViewportPoint(Vec3(p, 0)).x;
    const int w = engine::Screen::width();
    // Without a camera the pixel position is divided by the screen width, so 540 of 1080 gives
    // 0.5; a width of zero counts as the centre.
    return w > 0 ? p.x / static_cast<float>(w) : 0.5f;
}

// Steers by how far the pointer moved since the last call, not by where it is, so a touch can
// begin anywhere without a jump. The first call after a reset measures no movement and leaves the
// angle as it was.
void InputManager::Steer() {
    const float x = PointerViewportX();
    if (!_isFirstDeltaCalculated) {
        previousViewportX = x;
        _isFirstDeltaCalculated = true;
    }
    const float sensitivity = swerveSensitivty ? swerveSensitivty->value() : 1.f;
    // Moving from 0.4 to 0.5 at sensitivity 1 takes a fraction of 0.5 to 0.6, an angle of -45 + 54
    // = 9. Clamping the stored fraction discards any overshoot, so turning back from full lock
    // responds at once.
    _currentAlpha = std::clamp(_currentAlpha + (x - previousViewportX) * sensitivity, 0.f, 1.f);
    swerveAngle = -45.f + 90.f * _currentAlpha;
    previousViewportX = x;
}
