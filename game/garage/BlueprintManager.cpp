/*
 * Runs the blueprint screen, where the player drags a collected star onto a blueprint to upgrade
 * it. A rocket spawn calls Begin, which finds the scene objects and reads the star count. Buttons
 * and the two camera coroutines signal through state, isStarted, isReady and isActive; Update
 * reads these and goes from Disabled over Preparing to Active, from there through UpgradeTriggered
 * and Upgrading back to Active, or through ExitTriggered and Exiting to Disabled. The raycaster
 * sets the highlight through TrySwitchHighlight, and StarDrag spends the star on the highlighted
 * blueprint. HideGarageInterface and ShowGarageInterface work as a pair around the visit.
 */
#include "game/garage/BlueprintManager.h"

#include <algorithm>
#include <utility>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Spline.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/flight/RocketController.h"
#include "game/garage/BlueprintController.h"
#include "game/garage/BlueprintEconomySO.h"
#include "game/garage/BlueprintRaycaster.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/RocketSlot.h"
#include "game/services/AdsManager.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RefusalMessage.h"

using engine::Input;
using engine::Quat;
using engine::Time;
using engine::Vec2;
using engine::Vec3;
using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

engine::GameObject* BlueprintManager::blueprintButton = nullptr;
const SaveKey BlueprintManager::any_star_used{"any_star_used"};

namespace {

void Show(engine::GameObject* go, bool on) {
    // Null is accepted, so an object the scene lacks needs no check at the call.
    if (go) go->SetActive(on);
}

void Show(engine::Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}

// An object by name anywhere in the scene (the first found, roots in order).
engine::GameObject* FindByName(engine::Transform* t, const std::string& name) {
    // The object is tested before its children, so a parent wins over a child of the same name.
    // The active flag is not looked at.
    if (t->gameObject()->name() == name) return t->gameObject();
    for (int i = 0; i < t->childCount(); ++i)
        if (engine::GameObject* go = FindByName(t->GetChild(i), name)) return go;
    return nullptr;
}

engine::GameObject* FindByName(const std::string& name) {
    for (engine::GameObject* root : engine::Engine::Current().Roots())
        if (engine::GameObject* go = FindByName(root->transform(), name)) return go;
    return nullptr;
}

void PlayCue(const std::string& cue, float volume) {
    // The link is optional; while it is unset the cue is silent.
    if (GarageLinks::playSound) GarageLinks::playSound(cue, volume, 1.f, false);
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------

void BlueprintManager::Awake() {
    // Heat shields and fuel tanks read their blueprint in flight; the engine blueprint's value
    // is kept on its asset only.
    GarageLinks::powerMultiplier = [](RocketPartType kind) {
        // The function captures nothing, so it stays valid after this screen is destroyed. It
        // reads the asset at each call, so a level-up counts from the next call on.
        if (kind == RocketPartType::HeatShield || kind == RocketPartType::FuelTank)
            return BlueprintEconomySO::Shared(kind).currentPowerMultiplier;
        return 1.f;
    };
}

void BlueprintManager::OnEnable() {
    // The handlers are bound to this object, so OnDisable has to release them before it can go
    // away.
    _subscriptions += EventManager::OnRocketSpawned.Subscribe(
        Bind<&BlueprintManager::OnRocketSpawnedHandler>(this));
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&BlueprintManager::OnLiftOffHandler>(this));
}

void BlueprintManager::OnDisable() {
    _subscriptions.Release();
}

void BlueprintManager::OnDestroy() {
    // The button is built with this screen and goes with it.
    blueprintButton = nullptr;
}

void BlueprintManager::OnRocketSpawnedHandler(RocketController* rocket) {
    // Begin runs even without a rocket; the interface routines then skip the slot canvases because
    // rocketRoot is null.
    rocketRoot = rocket ? rocket->transform() : nullptr;
    Begin();
}

void BlueprintManager::OnLiftOffHandler() {
    // Hides the button by the scale of its parent and leaves its active flag alone, which Begin,
    // Open and ShowGarageInterface control. Begin sets the scale back to 1 at the next spawn.
    if (blueprintButton && blueprintButton->transform()->parent())
        blueprintButton->transform()->parent()->SetLocalScale(Vec3(0));
}

// ---- preparation -----------------------------------------------------------------------

void BlueprintManager::Begin() {
    engine::Engine& eng = engine::Engine::Current();
    if (engine::GameObject* go = FindByName("FuelText (1)")) _fuelText = go->transform();
    // The launch arrow: the object named "Spline", else the scene's spline (the level scene
    // names it after what it shows).
    if (engine::GameObject* go = FindByName("Spline"))
        _spline = go->GetComponent<engine::MeshRenderer>();
    if (!_spline)
        if (auto* spline = eng.FindObjectOfType<engine::Spline>(true))
            _spline = spline->gameObject()->GetComponent<engine::MeshRenderer>();
    if (engine::GameObject* go = FindByName("IndicatorCanvas"))
        _indicatorCanvas = go->GetComponent<engine::Canvas>();
    if (engine::GameObject* go = FindByName("TutorialPreventCanvas"))
        _tutorialPreventCanvas = go->GetComponent<engine::Canvas>();
    // The pointer is static and outlives a screen; OnDestroy clears it, which is what makes the
    // next screen search for its own button here.
    if (!blueprintButton) blueprintButton = FindByName("BlueprintButton");
    if (!nextRocketButton) nextRocketButton = FindByName("NextRocket");
    if (blueprintButton) {
        engine::Transform* bt = blueprintButton->transform();
        if (bt->parent()) bt->parent()->SetLocalScale(Vec3(1));
        // This relies on the child order of the button: child 1 is the star placeholder and the
        // first child of that holds the count text. Reordering them in the scene would make the
        // count appear in the wrong place or not at all.
        if (bt->childCount() > 1) {
            _placeholderStar2 = bt->GetChild(1);
            if (_placeholderStar2->childCount() > 0)
                _starCountText2 =
                    _placeholderStar2->GetChild(0)->gameObject()->GetComponent<engine::Text>();
        }
        // Every spawn runs this again; the listener is added once so a tap opens the screen once.
        if (auto* button = blueprintButton->GetComponent<engine::Button>();
            button && !_listenerAdded) {
            button->onClick.AddListener([this] { Open(); }, this);
            _listenerAdded = true;
        }
    }
    if (!_raycaster) {
        _raycaster = eng.FindObjectOfType<BlueprintRaycaster>(true);
    }
    if (_raycaster) {
        BlueprintRaycaster::Screen screen;
        // Both functions capture this, so the raycaster may call them only while this screen
        // exists.
        screen.hitPoint = [this](const engine::Plane& plane, engine::Vec3& hitPoint) {
            return GetHitPoint(plane, hitPoint);
        };
        screen.highlight = [this](BlueprintController* blueprint) {
            TrySwitchHighlight(blueprint);
        };
        _raycaster->Initialize(heatShieldBlueprint, fuelTankBlueprint, engineBlueprint,
                               std::move(screen));
        float* full[] = {&_heatShieldFullIntensity, &_fuelTankFullIntensity, &_engineFullIntensity};
        const std::vector<engine::Light*> lights = Lights();
        for (size_t i = 0; i < lights.size(); ++i) {
            if (!lights[i]) continue;
            lights[i]->SetEnabled(false);
            *full[i] = lights[i]->intensity;
            lights[i]->intensity = 0;
        }
        _darknessPlane = _raycaster->darknessPlane;
        if (_darknessPlane) _darknessNormalScale = _darknessPlane->localScale();
        _blueprintCamera = _raycaster->raycastCamera;
        if (_blueprintCamera) {
            _cameraTargetPosition = _blueprintCamera->transform()->position();
            _cameraTargetRotation = _blueprintCamera->transform()->rotation();
        }
    } else {
        engine::Log::Warn("BlueprintManager: no BlueprintRaycaster in the scene");
    }
    _gameplayCamera = engine::Camera::main();
    // One camera must not serve as both ends of the flight. Without a gameplay camera
    // OpeningRoutine starts at the target pose, so the view does not move.
    if (_gameplayCamera == _blueprintCamera) _gameplayCamera = nullptr;
    _starCount = SaveManager::GetInt(SaveManager::star_collected, 0);
    // A player who has never owned a star does not see the button. Once a star has been used it is
    // shown at a count of 0 too, so that the screen can still be reached to claim one.
    if (blueprintButton)
        blueprintButton->SetActive(_starCount > 0 || SaveManager::GetBool(any_star_used, false));
    UpdateStarView();
}

std::vector<BlueprintController*> BlueprintManager::Blueprints() const {
    // The order heat shield, fuel tank, engine is shared with Lights() and with the arrays in
    // TrySwitchHighlight and FixedUpdate, which pair entries by index. Change it in all of them or
    // in none.
    return {heatShieldBlueprint, fuelTankBlueprint, engineBlueprint};
}

std::vector<engine::Light*> BlueprintManager::Lights() const {
    // Three nulls and not an empty list, because callers index 0 to 2 and test each entry.
    if (!_raycaster) return {nullptr, nullptr, nullptr};
    return {_raycaster->heatShieldLight, _raycaster->fuelTankLight, _raycaster->engineLight};
}

void BlueprintManager::UpdateStarView() {
    engine::Transform* placeholders[] = {placeholderStar, _placeholderStar2};
    engine::Text* labels[] = {starCountText, _starCountText2};
    // Without stars the labels are emptied instead of reading "x0", and the claim button takes the
    // place of the placeholders.
    if (_starCount <= 0) {
        for (engine::Text* t : labels)
            if (t) t->text.clear();
        for (engine::Transform* p : placeholders) Show(p, false);
        Show(claimExtraStarButton, true);
        return;
    }
    std::string count = "x";
    count += std::to_string(_starCount);
    for (engine::Text* t : labels)
        if (t) t->text = count;
    if (draggingStar && placeholderStar)
        draggingStar->SetLocalPosition(placeholderStar->localPosition());
    for (engine::Transform* p : placeholders) Show(p, true);
    Show(draggingStar, true);
    Show(claimExtraStarButton, false);
}

// ---- controls ----------------------------------------------------------------------------

void BlueprintManager::Open() {
    // Raised with true here and with false at the end of ClosingRoutine; listeners depend on
    // getting both.
    EventManager::OnAnyPopupOpened.Raise(true);
    if (returnButton) Show(returnButton->gameObject(), false);
    Show(blueprintButton, false);
    UpdateStarView();
    // Nothing opens yet: the next Update finds Disabled together with isStarted and moves on to
    // Preparing. The return button hidden above comes back once the camera has arrived.
    state = BlueprintManagerState::Disabled;
    isStarted = true;
    PlayCue("settings_button", 0.7f);
}

void BlueprintManager::Close() {
    GarageLinks::PlaySound("close_buttons_2");
    // Update starts ClosingRoutine on its next pass. That routine also clears isStarted, which
    // this method leaves set, unlike PressedReturn.
    state = BlueprintManagerState::ExitTriggered;
}

void BlueprintManager::PressedReturn() {
    Show(claimExtraStarButton, false);
    if (returnButton) Show(returnButton->gameObject(), false);
    if (notReadyAnimator) Show(notReadyAnimator->gameObject(), false);
    isStarted = false;
    state = BlueprintManagerState::ExitTriggered;
}

void BlueprintManager::OnGrabStar() {
    // Only a shown star can be pressed; a press without one left (or twice) takes nothing.
    if (_isStarGrabbed || _starCount <= 0 || state != BlueprintManagerState::Active) return;
    _isStarGrabbed = true;
    // Only the count in memory drops; the save store follows when StarDrag sees the star released
    // on a blueprint. With 3 stars a grab shows 2, a release on a blueprint stores 2, and a
    // release elsewhere brings back 3.
    _starCount -= 1;
    UpdateStarView();
    GarageLinks::PlaySound("clickStar");
}

void BlueprintManager::OnRestoreStar() {
    _starCount += 1;
    UpdateStarView();
}

void BlueprintManager::PressedClaim() {
    // The ad may end after this screen is gone, so the callbacks hold a Ref and ask it for the
    // object each time instead of capturing this.
    engine::Ref<BlueprintManager> self(this);
    const bool shown =
        AdsManager::instance &&
        AdsManager::instance->TryShowRewarded(
            [self] {
                BlueprintManager* m = self.get();
                if (!m) {
                    // The screen is gone: the star is still paid into the save store.
                    SaveManager::SetInt(SaveManager::star_collected,
                                        SaveManager::GetInt(SaveManager::star_collected, 0) + 1);
                    return;
                }
                // Unlike a grabbed star, a claimed one is written to the store at once, so it
                // survives leaving the game right after the ad.
                m->_starCount += 1;
                SaveManager::SetInt(SaveManager::star_collected, m->_starCount);
                if (m->returnButton) m->returnButton->SetInteractable(true);
                m->UpdateStarView();
            },
            [self] {
                // Only the first callback pays a star. This one and the next merely unlock the
                // return button, which is locked below while the ad is up; without them the player
                // could not leave the screen.
                if (BlueprintManager* m = self.get(); m && m->returnButton)
                    m->returnButton->SetInteractable(true);
            },
            [self] {
                if (BlueprintManager* m = self.get(); m && m->returnButton)
                    m->returnButton->SetInteractable(true);
            },
            OrrinthAnalytics::ButtonsParams::ExtraStar);
    if (shown) {
        Show(claimExtraStarButton, false);
        if (notReadyAnimator) Show(notReadyAnimator->gameObject(), false);
        if (returnButton) returnButton->SetInteractable(false);
        return;
    }
    if (notReadyAnimator) notReadyAnimator->SetTrigger("NotReady");
    // The message is placed by the claim button, or by the animator when there is no button. The
    // cast gives both branches of the conditional a common pointer type.
    RefusalMessage::NoAdReady(claimExtraStarButton
                                  ? static_cast<const engine::Component*>(
                                        claimExtraStarButton->GetComponent<engine::RectTransform>())
                                  : notReadyAnimator);
    if (returnButton) returnButton->SetInteractable(true);
}

// ---- highlight and lights ------------------------------------------------------------------

void BlueprintManager::TrySwitchHighlight(BlueprintController* blueprint) {
    const std::vector<engine::Light*> lights = Lights();
    // Repeated calls with the blueprint already highlighted fall through both branches, so the
    // sound plays once per change and not once per call.
    if (blueprint && blueprint != _lastHighlightedBlueprint) {
        blueprint->SetHighlight(true);
        if (_lastHighlightedBlueprint) _lastHighlightedBlueprint->SetHighlight(false);
        _lastHighlightedBlueprint = blueprint;
        const std::vector<BlueprintController*> all = Blueprints();
        const float full[] = {_heatShieldFullIntensity, _fuelTankFullIntensity,
                              _engineFullIntensity};
        float* target[] = {&_heatShieldTarget, &_fuelTankTarget, &_engineTarget};
        for (size_t i = 0; i < 3; ++i) {
            const bool lit = all[i] == blueprint;
            // The lights of the other blueprints go out at once, while the chosen one moves
            // gradually to its target in FixedUpdate. A target of 0 lets a dark light lose its
            // intensity too, so it starts dim when it is chosen again.
            if (lights[i]) lights[i]->SetEnabled(lit);
            *target[i] = lit ? full[i] : 0.f;
        }
        GarageLinks::PlaySound("highlight");
    } else if (!blueprint && _lastHighlightedBlueprint) {
        // Reached when nothing is pointed at and also after an upgrade. The lights are just
        // switched off; their targets stay as they were until the next highlight.
        _lastHighlightedBlueprint->SetHighlight(false);
        _lastHighlightedBlueprint = nullptr;
        for (engine::Light* l : lights)
            if (l) l->SetEnabled(false);
    }
}

void BlueprintManager::FixedUpdate() {
    if (!isActive) return;
    const std::vector<engine::Light*> lights = Lights();
    const float targets[] = {_heatShieldTarget, _fuelTankTarget, _engineTarget};
    const float t = Time::fixedDeltaTime() * lightsLerpSpeed;
    // Each step closes the fraction t of the remaining gap, so the change is quick at first and
    // then slows. With t = 0.1 and a target of 2, an intensity of 0 goes to 0.2, then 0.38, then
    // 0.542.
    for (size_t i = 0; i < 3; ++i)
        if (lights[i]) lights[i]->intensity += (targets[i] - lights[i]->intensity) * t;
}

bool BlueprintManager::GetHitPoint(const engine::Plane& plane, Vec3& hitPoint) const {
    // On false, for want of a camera or because the ray misses the plane, hitPoint is left
    // unchanged.
    if (!_blueprintCamera) return false;
    const engine::Ray ray = _blueprintCamera->ScreenPointToRay(Input::mousePosition());
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return false;
    hitPoint = ray.GetPoint(enter);
    return true;
}

// ---- state machine ---------------------------------------------------------------------------

void BlueprintManager::StarDrag() {
    if (_isStarGrabbed && Input::GetMouseButton(0) && draggingStar) {
        const Vec2 p = Input::mousePosition();
        const Vec3 target(p.x, p.y, draggingStar->position().z);
        // The star covers this share of the way to the pointer per frame: half of it at 0.02 s.
        // From 0.04 s on the clamp holds it at 1, so a slow frame puts the star on the pointer and
        // not beyond it.
        const float t = std::clamp(25.f * Time::deltaTime(), 0.f, 1.f);
        draggingStar->SetPosition(draggingStar->position() +
                                  (target - draggingStar->position()) * t);
    }
    if (_isStarGrabbed && !Input::GetMouseButton(0)) {
        _isStarGrabbed = false;
        if (draggingStar && placeholderStar)
            draggingStar->SetLocalPosition(placeholderStar->localPosition());
        // Update runs the raycaster after StarDrag, so the highlight tested here is the one left
        // by an earlier frame.
        if (_lastHighlightedBlueprint) {
            isStarted = false;
            isReady = false;
            // The count was already lowered at the grab, so it is stored as it is; subtracting
            // here would charge the star twice.
            SaveManager::SetInt(SaveManager::star_collected, _starCount);
            state = BlueprintManagerState::UpgradeTriggered;
        } else {
            _starCount += 1;
            UpdateStarView();
        }
    }
}

void BlueprintManager::Update() {
    switch (state) {
        case BlueprintManagerState::Disabled:
            if (!isStarted) break;
            if (notReadyAnimator) Show(notReadyAnimator->gameObject(), false);
            _preparingStarted = false;
            state = BlueprintManagerState::Preparing;
            break;
        case BlueprintManagerState::Preparing:
            // The setup runs on the first frame of this state only. Later frames wait for isReady,
            // which OpeningRoutine sets as its last step; starting the routine again each frame
            // would keep resetting the camera.
            if (!_preparingStarted) {
                _preparingStarted = true;
                isActive = true;
                isReady = false;
                for (BlueprintController* b : Blueprints())
                    if (b) b->SetHighlight(false);
                if (_raycaster) _raycaster->SetEnabled(false);
                StartCoroutine(OpeningRoutine());
                break;
            }
            if (!isReady) break;
            if (returnButton) Show(returnButton->gameObject(), true);
            state = BlueprintManagerState::Active;
            break;
        case BlueprintManagerState::Active:
            StarDrag();
            // StarDrag may just have moved on to UpgradeTriggered. The raycaster must not run
            // then, as it could change the highlight that picks the blueprint to upgrade.
            if (state != BlueprintManagerState::Active) break;
            if (_raycaster) _raycaster->CustomUpdate();
            for (BlueprintController* b : Blueprints())
                if (b) b->CustomUpdate();
            break;
        case BlueprintManagerState::UpgradeTriggered:
            if (returnButton) returnButton->SetInteractable(false);
            // Upgrade has to come before the highlight is dropped, because
            // TrySwitchHighlight(nullptr) clears the pointer used here.
            if (_lastHighlightedBlueprint) _lastHighlightedBlueprint->Upgrade();
            TrySwitchHighlight(nullptr);
            SaveManager::SetBool(any_star_used, true);
            GarageLinks::PlaySound("fillBar");
            state = BlueprintManagerState::Upgrading;
            break;
        case BlueprintManagerState::Upgrading: {
            bool busy = false;
            for (BlueprintController* b : Blueprints())
                if (b && b->isBusy) busy = true;
            // The return button stays locked until no blueprint is animating, so the screen is not
            // left through it in the middle of a fill or level-up.
            if (busy) break;
            if (notReadyAnimator) Show(notReadyAnimator->gameObject(), true);
            Show(guideText, false);
            if (returnButton) returnButton->SetInteractable(true);
            state = BlueprintManagerState::Active;
            break;
        }
        case BlueprintManagerState::AskingForRW:
            break;
        case BlueprintManagerState::ExitTriggered:
            // An opening flight still under way would move the same camera and plane as the
            // closing one, so it is stopped first.
            StopAllCoroutines();
            StartCoroutine(ClosingRoutine());
            state = BlueprintManagerState::Exiting;
            break;
        case BlueprintManagerState::Exiting:
            // ClosingRoutine clears isActive once the camera is back; until then the state holds
            // here.
            if (!isActive) state = BlueprintManagerState::Disabled;
            break;
    }
}

// ---- camera routines -------------------------------------------------------------------------

engine::Routine BlueprintManager::OpeningRoutine() {
    isStarted = true;
    HideGarageInterface();
    engine::Transform* cam = _blueprintCamera ? _blueprintCamera->transform() : nullptr;
    const Vec3 startPos =
        _gameplayCamera ? _gameplayCamera->transform()->position() : _cameraTargetPosition;
    const Quat startRot =
        _gameplayCamera ? _gameplayCamera->transform()->rotation() : _cameraTargetRotation;
    // The blueprint camera takes over the pose of the gameplay camera before the two are swapped,
    // so the picture does not jump.
    if (cam) {
        cam->SetPosition(startPos);
        cam->SetRotation(startRot);
    }
    if (_darknessPlane) {
        _darknessPlane->SetLocalScale(_darknessNormalScale * 30.f);
        _darknessPlane->gameObject()->SetActive(true);
    }
    if (_gameplayCamera) _gameplayCamera->SetEnabled(false);
    if (_blueprintCamera) _blueprintCamera->SetEnabled(true);
    float alpha = 0;
    while (alpha < 1) {
        // alpha is the elapsed share of the flight, capped so that the last pass evaluates the
        // curve at exactly 1. A duration of 0 or less finishes in one pass and avoids the
        // division.
        alpha =
            cameraDuration > 0 ? std::min(1.f, alpha + Time::deltaTime() / cameraDuration) : 1.f;
        const float a = cameraCurve.Evaluate(alpha);
        // Position and plane use the clamped value, the rotation the raw one: a curve that leaves
        // 0..1 makes the view swing past its target while the camera stays on its path.
        const float c = std::clamp(a, 0.f, 1.f);
        if (cam) {
            cam->SetPosition(startPos + (_cameraTargetPosition - startPos) * c);
            cam->SetRotation(glm::slerp(startRot, _cameraTargetRotation, a));
        }
        // The plane shrinks from 30 times its normal scale to the normal one: for a normal scale
        // of 1 it is 30 at the start, 15.5 halfway and 1 at the end.
        if (_darknessPlane)
            _darknessPlane->SetLocalScale(_darknessNormalScale * 30.f +
                                          (_darknessNormalScale - _darknessNormalScale * 30.f) * c);
        co_await engine::EndOfFrame{};
    }
    if (_raycaster) {
        _raycaster->SetEnabled(true);
        _raycaster->Begin();
    }
    // Shrunk before the canvas is enabled, so the blueprints are not seen at full size first;
    // CustomUpdate lets them grow once the state is Active.
    for (BlueprintController* b : Blueprints())
        if (b) b->ResetScale();
    if (blueprintCanvas) blueprintCanvas->SetEnabled(true);
    isReady = true;
}

engine::Routine BlueprintManager::ClosingRoutine() {
    // Still set when the exit came through Close; left so, the Disabled case would open the screen
    // again straight away.
    isStarted = false;
    if (_raycaster) _raycaster->SetEnabled(false);
    if (blueprintCanvas) blueprintCanvas->SetEnabled(false);
    _isStarGrabbed = false;
    engine::Transform* cam = _blueprintCamera ? _blueprintCamera->transform() : nullptr;
    // The flight starts from the present pose and not from the target, since the opening may have
    // been cut short.
    const Vec3 startPos = cam ? cam->position() : Vec3(0);
    const Quat startRot = cam ? cam->rotation() : Quat(1, 0, 0, 0);
    const Vec3 endPos = _gameplayCamera ? _gameplayCamera->transform()->position() : startPos;
    const Quat endRot = _gameplayCamera ? _gameplayCamera->transform()->rotation() : startRot;
    const Vec3 darkStart = _darknessPlane ? _darknessPlane->localScale() : Vec3(1);
    const Vec3 darkEnd = _darknessNormalScale * 30.f;
    float alpha = 0;
    while (alpha < 1) {
        alpha =
            cameraDuration > 0 ? std::min(1.f, alpha + Time::deltaTime() / cameraDuration) : 1.f;
        const float a = cameraCurve.Evaluate(alpha);
        const float c = std::clamp(a, 0.f, 1.f);
        if (cam) {
            cam->SetPosition(startPos + (endPos - startPos) * c);
            cam->SetRotation(glm::slerp(startRot, endRot, a));
        }
        if (_darknessPlane) _darknessPlane->SetLocalScale(darkStart + (darkEnd - darkStart) * c);
        co_await engine::EndOfFrame{};
    }
    if (_blueprintCamera) _blueprintCamera->SetEnabled(false);
    if (_gameplayCamera) _gameplayCamera->SetEnabled(true);
    if (_darknessPlane) _darknessPlane->gameObject()->SetActive(false);
    for (engine::Light* l : Lights())
        if (l) l->SetEnabled(false);
    // Cleared only after the cameras are swapped back, because it lets Update leave Exiting.
    isActive = false;
    ShowGarageInterface();
    EventManager::OnAnyPopupOpened.Raise(false);
}

void BlueprintManager::HideGarageInterface() {
    _hiddenSlotCanvases.clear();
    if (rocketRoot) {
        for (RocketSlot* slot : rocketRoot->gameObject()->GetComponentsInChildren<RocketSlot>(true))
            if (slot->levelCanvas && slot->levelCanvas->enabled()) {
                slot->levelCanvas->SetEnabled(false);
                _hiddenSlotCanvases.push_back(slot->levelCanvas);
            }
    }
    Show(_fuelText, false);
    _hiddenCameraCanvases.clear();
    if (_gameplayCamera) {
        for (engine::Canvas* c :
             _gameplayCamera->gameObject()->GetComponentsInChildren<engine::Canvas>(true))
            if (c->enabled()) {
                c->SetEnabled(false);
                _hiddenCameraCanvases.push_back(c);
            }
    }
    if (buttonsCanvas) {
        // The former state is kept for ShowGarageInterface. A second hide without a show in
        // between would remember false, and the buttons would not come back.
        _buttonsCanvasWasEnabled = buttonsCanvas->enabled();
        buttonsCanvas->SetEnabled(false);
    }
    if (cockpitPanel) {
        _cockpitPanelWasActive = cockpitPanel->activeSelf();
        cockpitPanel->SetActive(false);
    }
    if (_tutorialPreventCanvas) {
        _tutorialPreventWasEnabled = _tutorialPreventCanvas->enabled();
        _tutorialPreventCanvas->SetEnabled(false);
    }
    if (_indicatorCanvas) _indicatorCanvas->SetEnabled(false);
    if (nextRocketButton) {
        _nextRocketButtonWasActive = nextRocketButton->activeSelf();
        nextRocketButton->SetActive(false);
    }
    if (_spline) _spline->SetEnabled(false);
}

void BlueprintManager::ShowGarageInterface() {
    // The rocket may have been replaced meanwhile: only canvases still alive come back.
    if (rocketRoot) {
        // The remembered pointers are only compared here, never followed, so entries of a
        // destroyed rocket do no harm; the canvases switched on are those reached through the
        // present rocket.
        for (RocketSlot* slot : rocketRoot->gameObject()->GetComponentsInChildren<RocketSlot>(true))
            if (std::find(_hiddenSlotCanvases.begin(), _hiddenSlotCanvases.end(),
                          slot->levelCanvas) != _hiddenSlotCanvases.end())
                slot->levelCanvas->SetEnabled(true);
    }
    _hiddenSlotCanvases.clear();
    // These are used directly, so the canvases under the gameplay camera have to live as long as
    // the screen is open.
    for (engine::Canvas* c : _hiddenCameraCanvases) c->SetEnabled(true);
    _hiddenCameraCanvases.clear();
    // No former state is kept for the fuel text, the indicator canvas and the arrow: they are
    // switched on whatever they were before.
    Show(_fuelText, true);
    if (_indicatorCanvas) _indicatorCanvas->SetEnabled(true);
    if (_spline) _spline->SetEnabled(true);
    if (buttonsCanvas) buttonsCanvas->SetEnabled(_buttonsCanvasWasEnabled);
    if (cockpitPanel) cockpitPanel->SetActive(_cockpitPanelWasActive);
    if (_tutorialPreventCanvas) _tutorialPreventCanvas->SetEnabled(_tutorialPreventWasEnabled);
    if (nextRocketButton) nextRocketButton->SetActive(_nextRocketButtonWasActive);
    Show(blueprintButton, true);
}
