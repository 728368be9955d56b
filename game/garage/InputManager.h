#pragma once
// The one touch as game actions. In the garage: grab a part, drag it over the desk or the
// rocket, and drop it to move, swap, merge or sell it; touching a box opens it. In flight:
// presses and releases, and sideways dragging as a steering angle.
#include "engine/Component.h"
#include "game/core/RemoteVariable.h"
#include "game/core/Subscriptions.h"
#include "game/flight/RocketInput.h"

class RocketPart;
class RocketPartDetector;
class Slot;
namespace rules {
struct DropResult;
}

class InputManager : public engine::Component, public RocketInput {
public:
    RocketPart* grab = nullptr;
    bool isDeskInputActive = false;
    bool isRocketInputActive = false;
    int mergeLevel = 2;
    RocketPartDetector* rocketPartDetector = nullptr;
    float previousViewportX = 0;
    /// Steering angle in degrees, -45..45 (0 straight ahead).
    float swerveAngle = 0;
    /// Viewport widths of finger travel to steering fraction.
    RemoteFloatSO* swerveSensitivty = nullptr;

    /// The part being dragged, or null.
    RocketPart* Grab() const { return grab; }
    /// The steering angle, swerveAngle.
    float SwerveAngle() const override { return swerveAngle; }
    /// Sets the dragged part; hides the planet indicators while a heat shield or fuel tank is
    /// held and shows them again when nothing is.
    void SetGrab(RocketPart* part) override;

    /// The highest level a merge may produce now: the saved "MergeLevel" (default 2).
    int MergeLevel() override;
    /// Stores and saves the merge cap.
    void SetMergeLevel(int value) override;

    /// Merges the held part into its target slot; does nothing without part, slot or target.
    void Merge() override;
    /// Turns the steering to `angle` (clamped to -45..45); the next drag continues from there.
    void SetAngle(float angle) override;

    // Event handlers, subscribed while enabled: garage input on at the start, flight input
    // from lift-off, garage input paused while a popup is open.
    void OnGameStartedHandler();
    void OnLiftOffHandler();
    void OnAnyPopupOpenedHandler(bool isShown);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void HandleInput();
    void Drag();
    void Drop();
    void Apply(const rules::DropResult& result);
    void SellPart();
    void ReturnSlot();
    void Release(RocketPart* part);
    void Steer();
    float PointerViewportX() const;

    float _currentAlpha = 0.5f;
    bool _isFirstDeltaCalculated = false;
    bool _touchStartedOverUI = false;
    Orrinth::Core::Subscriptions _subscriptions;
};
