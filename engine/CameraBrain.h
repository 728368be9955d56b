#pragma once
// Sits on the real camera's object. Every LateUpdate it takes the enabled virtual camera with
// the highest priority (the most recently enabled among equals) and puts the camera where that
// one says: position, rotation and, when a Camera is on the same object, field of view. When
// the live virtual camera changes, the move is blended over `blendTime` seconds (ease in and
// out) from where the camera was at the switch; the first virtual camera, and any after a
// time with none, is cut to at once. With no virtual camera enabled the camera is left alone.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
public:
    float blendTime = 2;           // seconds; 0 cuts
    bool ignoreTimeScale = false;  // blend and noise on real time instead of game time

    /// The virtual camera the brain follows now, or null.
    VirtualCamera* activeVirtualCamera() const { return _live.get(); }
    /// Whether a blend between two virtual cameras is under way.
    bool isBlending() const { return _blending; }

    void LateUpdate() override;

private:
    Ref<VirtualCamera> _live;
    bool _hadLive = false;
    bool _blending = false;
    float _blendElapsed = 0;
    Vec3 _fromPosition{0, 0, 0};
    Quat _fromRotation{1, 0, 0, 0};
    float _fromFov = 60;
};

}  // namespace engine
