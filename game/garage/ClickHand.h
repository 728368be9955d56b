#pragma once
// A hand on the overlay that follows the finger (for recordings of the game): it leans with the
// finger's sideways movement and shows its pressed image while the screen is touched.
#include "engine/Component.h"

namespace engine {
class GameObject;
}

class ClickHand : public engine::Component {
public:
    engine::GameObject* Released = nullptr;
    engine::GameObject* Pressed = nullptr;
    /// The hand's z angle when it was created; the lean is added to it.
    float defaultZAngle = 0;
    /// Degrees of lean per pixel of sideways finger movement in one frame.
    float RotationPower = 0.5f;
    float targetAngle = 0;

    /// Records the resting angle.
    void Awake() override;
    /// Follows the pointer, sets the lean target and swaps the images on touch down and up.
    void Update() override;
    /// Turns part of the way (factor 0.2) toward the lean target.
    void LateUpdate() override;

private:
    float _lastPointerX = 0;
    bool _hasLastPointer = false;
};
