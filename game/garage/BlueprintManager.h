#pragma once
// The blueprint screen of the garage: stars collected in flight are dragged onto the rocket's
// sections to level up their blueprints. A small state machine runs the screen, the camera
// move to the rocket and the star drag.
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/Routine.h"
#include "game/core/SaveKey.h"
#include "game/core/Subscriptions.h"
#include "game/garage/BlueprintManagerState.h"

namespace engine {
class Animator;
class Button;
class Camera;
class Canvas;
class Light;
class GameObject;
class MeshRenderer;
class Text;
class Transform;
}  // namespace engine
class BlueprintController;
class BlueprintRaycaster;
class RocketController;

class BlueprintManager : public engine::Component {
public:
    engine::Canvas* blueprintCanvas = nullptr;
    BlueprintController* heatShieldBlueprint = nullptr;
    BlueprintController* fuelTankBlueprint = nullptr;
    BlueprintController* engineBlueprint = nullptr;
    float lightsLerpSpeed = 4;
    engine::AnimationCurve cameraCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float cameraDuration = 0.8f;
    engine::Canvas* buttonsCanvas = nullptr;
    engine::GameObject* cockpitPanel = nullptr;
    engine::GameObject* nextRocketButton = nullptr;
    engine::GameObject* claimExtraStarButton = nullptr;
    engine::Button* returnButton = nullptr;
    engine::Animator* notReadyAnimator = nullptr;
    engine::GameObject* guideText = nullptr;
    engine::Transform* draggingStar = nullptr;
    engine::Text* starCountText = nullptr;
    engine::Transform* placeholderStar = nullptr;

    /// The garage's button that opens the screen, kept while it exists.
    static engine::GameObject* blueprintButton;
    /// Save key: a star has been spent at least once (bool).
    static const GameData::Scripts::Managers::SaveKey any_star_used;

    BlueprintManagerState state = BlueprintManagerState::Disabled;
    bool isActive = false;
    bool isStarted = false;
    bool isReady = false;
    bool _isStarGrabbed = false;
    int _starCount = 0;
    BlueprintController* _lastHighlightedBlueprint = nullptr;

    /// Links the part kinds' capacity multipliers to the blueprints' assets.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    /// Opens the screen (the blueprint button).
    void Open();
    /// Takes a star from the pile (pressing the star).
    void OnGrabStar();
    /// Puts a taken star back on the pile.
    void OnRestoreStar();
    /// Closes the screen.
    void Close();
    /// The return button: closes the screen.
    void PressedReturn();
    /// The claim-extra-star button: a rewarded video pays one star.
    void PressedClaim();
    /// Highlights `blueprint` (null: none) and lights its section.
    void TrySwitchHighlight(BlueprintController* blueprint);
    /// Where the ray from the blueprint camera through the pointer meets `plane`.
    bool GetHitPoint(const engine::Plane& plane, engine::Vec3& hitPoint) const;
    /// Shows the star pile and both counters for the current count.
    void UpdateStarView();
    /// Prepares the screen for a newly spawned rocket.
    void Begin();

    /// The spawned rocket whose slot labels the screen hides (set by OnRocketSpawned).
    engine::Transform* rocketRoot = nullptr;
    BlueprintRaycaster* raycaster() const { return _raycaster; }

private:
    void OnRocketSpawnedHandler(RocketController* rocket);
    void OnLiftOffHandler();
    engine::Routine OpeningRoutine();
    engine::Routine ClosingRoutine();
    void HideGarageInterface();
    void ShowGarageInterface();
    void StarDrag();
    std::vector<BlueprintController*> Blueprints() const;
    std::vector<engine::Light*> Lights() const;

    engine::Transform* _fuelText = nullptr;
    engine::MeshRenderer* _spline = nullptr;
    engine::Canvas* _indicatorCanvas = nullptr;
    engine::Canvas* _tutorialPreventCanvas = nullptr;
    engine::Transform* _placeholderStar2 = nullptr;
    engine::Text* _starCountText2 = nullptr;
    BlueprintRaycaster* _raycaster = nullptr;
    engine::Camera* _gameplayCamera = nullptr;
    engine::Camera* _blueprintCamera = nullptr;
    engine::Vec3 _cameraTargetPosition{0};
    engine::Quat _cameraTargetRotation{1, 0, 0, 0};
    engine::Transform* _darknessPlane = nullptr;
    engine::Vec3 _darknessNormalScale{1};
    float _heatShieldFullIntensity = 1, _fuelTankFullIntensity = 1, _engineFullIntensity = 1;
    float _heatShieldTarget = 0, _fuelTankTarget = 0, _engineTarget = 0;
    bool _buttonsCanvasWasEnabled = true, _cockpitPanelWasActive = true;
    bool _nextRocketButtonWasActive = false, _tutorialPreventWasEnabled = false;
    std::vector<engine::Canvas*> _hiddenSlotCanvases;
    std::vector<engine::Canvas*> _hiddenCameraCanvases;
    bool _preparingStarted = false;
    bool _listenerAdded = false;
    Orrinth::Core::Subscriptions _subscriptions;
};
