#pragma once
// The flight camera. For now it holds the camera and the field of view the lens eases toward;
// the rig, the shakes and the follow and look-at stages join it with the flight effects.
#include "engine/Camera.h"
#include "engine/Component.h"

class CameraController : public engine::Component {
public:
    engine::Camera* cam = nullptr;
    float defaultFov = 60;
    float targetFov = 60;
    int targetFovLerp = 1;
    bool isFuelEmpty = false;

    /// The field of view the lens eases toward.
    float TargetFov() const { return targetFov; }
    /// Sets it; ignored once fuel is empty.
    void SetTargetFov(float value) {
        if (!isFuelEmpty) targetFov = value;
    }
    /// Places the camera (the garage view before lift-off).
    void SetPose(const engine::Vec3& position, const engine::Vec3& euler);

    void OnFuelEmptyHandler() { isFuelEmpty = true; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};
