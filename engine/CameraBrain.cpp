/*
 * Moves the real camera to the pose of the highest virtual camera each LateUpdate. On a switch it
 * captures the current pose as the start of a blend, while the target is evaluated anew every
 * frame, so the blend lands on a target that is still moving.
 */
#include "engine/CameraBrain.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/VirtualCamera.h"

namespace engine {

void CameraBrain::LateUpdate() {
    VirtualCamera* best = VirtualCamera::Highest();
    if (!best) {
        _live = nullptr;
        // Forgetting that there was a live camera makes the next one cut in instead of blending.
        _hadLive = false;
        _blending = false;
        return;
    }
    const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    Transform* t = transform();
    Camera* cam = GetComponent<Camera>();
    if (best != _live.get()) {
        // A switch in the middle of a blend starts a new one from the half-blended pose the
        // transform holds.
        _blending = _hadLive && blendTime > 0;
        if (_blending) {
            _blendElapsed = 0;
            _fromPosition = t->position();
            _fromRotation = t->rotation();
            _fromFov = cam ? cam->fieldOfView : best->lens.fieldOfView;
        }
        _live = best;
        _hadLive = true;
    }
    const VirtualCamera::State s = best->UpdateState(dt);
    Vec3 pos = s.position;
    Quat rot = s.rotation;
    float fov = s.fieldOfView;
    if (_blending) {
        _blendElapsed += dt;
        // A blend of n frames ends on its n-th frame even when the summed frame times fall a
        // rounding error short of blendTime.
        const float u =
            _blendElapsed + 1e-5f >= blendTime ? 1.f : Clamp01(_blendElapsed / blendTime);
        // Smoothstep: u = 0.25 gives 0.156, u = 0.5 gives 0.5.
        const float e = u * u * (3.f - 2.f * u);
        pos = glm::mix(_fromPosition, pos, e);
        rot = glm::slerp(_fromRotation, rot, e);
        fov = LerpUnclamped(_fromFov, fov, e);
        if (u >= 1) _blending = false;
    }
    t->SetPosition(pos);
    t->SetRotation(rot);
    if (cam) cam->fieldOfView = fov;
}

}  // namespace engine
