#pragma once
// Keeps the launch arrow readable as the garage camera sees it: in the strip of sky between the
// rocket's nose and the top of the screen, however tall the nose cone has grown. It moves the
// arrow's object (far behind the rocket, so the rocket always covers it) so that the foot of its
// curve shows just above the nose and its straight tip just under the top edge; the curve keeps
// its shape, since the arrow's spline lives in the object's space. A nose that leaves too little
// sky keeps the arrow at its least height, its foot hidden behind the nose.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/core/Subscriptions.h"

class RocketController;

class LaunchArrowPlacer : public engine::Component {
public:
    /// Viewport height (0..1, from the bottom) the straight tip is kept at.
    float tipViewport = 0.955f;
    /// Viewport gap between the top of the nose and the foot.
    float footGap = 0.012f;
    /// The least viewport height of the arrow from foot to tip.
    float minHeight = 0.05f;
    /// Heights of the foot and of the straight tip in the arrow's own space.
    float footHeight = 5.6f;
    float tipHeight = 11.4f;
    /// The arrow never stands nearer than this many units behind the rocket.
    float minBehind = 4;

    /// The arrow's position for a nose top at `noseTop` seen by a camera at `eye` looking along
    /// `forward` with `up` and a vertical field of view of `fovDegrees`; x stays at `x`.
    engine::Vec3 Placement(const engine::Vec3& noseTop, const engine::Vec3& eye,
                           const engine::Vec3& forward, const engine::Vec3& up, float fovDegrees,
                           float x) const;

    void OnRocketSpawnedHandler(RocketController* rocket);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Ref<RocketController> _rocket;
    engine::Vec4 _placedFor{0, 0, 0,
                            -1};  // nose top y and the camera's place the arrow was set for
    Orrinth::Core::Subscriptions _subscriptions;
};
