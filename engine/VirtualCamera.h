#pragma once
// A virtual camera: one shot the real camera can take. It says where the camera should be
// (following a target at an offset), where it should look (at a target plus an offset), how
// wide it should see and how much it shakes. The CameraBrain on the real camera picks the
// enabled virtual camera with the highest priority and moves the camera to it.
//
// Per update (UpdateState, called by the brain while this camera is live or blending in):
//   1. position: with a follow target, the target's position + body.followOffset (world axes),
//      eased over body.damping seconds when that is above 0; without one, its own position;
//   2. rotation: with a look-at target, looking from that position at the target's position +
//      aim.trackedObjectOffset with world up; without one, its own rotation;
//   3. that pose is written to its own transform, so dropping a target leaves the shot where
//      it was;
//   4. noise is added on top (not written to the transform): a smooth deterministic tremor
//      whose size is noise.amplitudeGain times the profile amplitudes and whose speed is
//      noise.frequencyGain times the profile frequency. Gains of 0 mean no shake at all.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;
class Transform;

class VirtualCamera : public Component {
public:
    /// The follow stage.
    struct Body {
        Vec3 followOffset{0, 0, -10};
        float damping = 0;  // seconds to close most of a gap; 0 snaps
    };
    /// The look-at stage.
    struct Aim {
        Vec3 trackedObjectOffset{0, 0, 0};
    };
    /// The shake stage and its profile.
    struct Noise {
        float amplitudeGain = 0;
        float frequencyGain = 0;
        Vec3 positionAmplitude{0.05f, 0.05f, 0.02f};  // world units at gain 1
        Vec3 rotationAmplitude{0.6f, 0.6f, 0.3f};     // degrees at gain 1 (pitch, yaw, roll)
        float frequency = 2.f;                        // wobbles per second at gain 1
        uint32_t seed = 0;
    };
    /// The lens.
    struct Lens {
        float fieldOfView = 60;  // vertical, degrees
    };
    /// Where the camera should be this frame.
    struct State {
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        float fieldOfView = 60;
    };

    int priority = 10;
    Body body;
    Aim aim;
    Noise noise;
    Lens lens;

    /// Follows a target's transform (null: stops following).
    void SetFollow(Transform* target);
    /// The follow target, or null (also once the target is destroyed).
    Transform* follow() const;
    /// Looks at a target's transform (null: stops looking at it).
    void SetLookAt(Transform* target);
    /// The look-at target, or null.
    Transform* lookAt() const;

    /// Advances damping and noise by `dt` seconds and returns the new state.
    State UpdateState(float dt);
    /// The state of the last update.
    const State& state() const { return _state; }
    /// The noise offset at a point of noise time: position (x, y, z) and rotation (pitch, yaw,
    /// roll) in -1..1 before the gains and amplitudes are applied.
    static void NoiseSample(float noiseTime, uint32_t seed, Vec3& position, Vec3& rotation);

    /// Enabled virtual cameras on active objects, in the order they were enabled.
    static const std::vector<VirtualCamera*>& allCameras();
    /// The enabled one with the highest priority (the most recently enabled among equals).
    static VirtualCamera* Highest();

    void OnEnable() final;
    void OnDisable() final;

private:
    Ref<GameObject> _follow, _lookAt;
    State _state;
    float _noiseTime = 0;
    bool _snapFollow = true;  // the next follow update jumps instead of easing
};

}  // namespace engine
