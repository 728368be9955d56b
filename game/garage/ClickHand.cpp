/*
 * Moves a hand with the pointer and tilts it by the pointer's sideways speed. Update sets the
 * position and targetAngle, and LateUpdate then eases the z angle toward that target in the same
 * frame.
 */
#include "game/garage/ClickHand.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

using engine::Input;
using engine::Vec2;
using engine::Vec3;

void ClickHand::Awake() {
    defaultZAngle = transform()->localEulerAngles().z;
    targetAngle = defaultZAngle;
}

void ClickHand::Update() {
    const Vec2 pointer = Input::mousePosition();
    // The per-frame sideways movement of the pointer stands for the "Mouse X" axis.
    const float mouseX = _hasLastPointer ? pointer.x - _lastPointerX : 0.f;
    _lastPointerX = pointer.x;
    _hasLastPointer = true;
    if (auto* rt = gameObject()->GetComponent<engine::RectTransform>())
        rt->SetScreenPosition(pointer);
    else
        transform()->SetPosition(Vec3(pointer.x, pointer.y, transform()->position().z));
    // Built from the resting angle each frame, not added up, so a still pointer lets the hand
    // straighten again. At a power of 0.5, 20 pixels give 10 degrees.
    targetAngle = defaultZAngle + mouseX * RotationPower;
    if (Input::GetMouseButtonDown(0)) {
        if (Pressed) Pressed->SetActive(true);
        if (Released) Released->SetActive(false);
    }
    if (Input::GetMouseButtonUp(0)) {
        if (Pressed) Pressed->SetActive(false);
        if (Released) Released->SetActive(true);
    }
}

void ClickHand::LateUpdate() {
    Vec3 e = transform()->localEulerAngles();
    // The share is per frame, not per second: 10 degrees off becomes 8, then 6.4. LerpAngle takes
    // the short way round, so crossing 0/360 causes no full turn.
    e.z = engine::LerpAngle(e.z, targetAngle, 0.2f);
    transform()->SetLocalEulerAngles(e);
}
