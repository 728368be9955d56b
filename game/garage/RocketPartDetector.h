#pragma once
// Finds what is under the finger: ray casts from the garage camera through the pointer against
// the layers of parts, desk slots and rocket mounts.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

class RocketPart;

namespace engine {
class Camera;
}

class RocketPartDetector : public engine::Component {
public:
    /// Screen pixels added to the pointer while a part is held, so it shows beside the finger.
    engine::Vec3 rayDetectOffset{0, 0, 0};
    int rocketPartLayer = 0;  // grabbable parts and desk slots
    int deskSlotLayer = 0;    // desk slots and the sell slot
    int rocketSlotLayer = 0;  // rocket mounts
    /// The garage camera; null: the main camera.
    engine::Camera* cam = nullptr;

    /// The part under the pointer that may be picked up, or null; opens a touched box.
    RocketPart* GrabRocketPart();
    /// Moves the held part `grab` over the desk slot under the pointer and makes that slot its
    /// target; returns the hit point, or the zero vector when no desk slot was hit (or no part
    /// is held).
    engine::Vec3 DetectOtherDeskSlot(RocketPart* grab);
    /// The same over the rocket's mounts.
    engine::Vec3 DetectRocketSlot(RocketPart* grab);

private:
    // The nearest hit through the pointer plus `screenOffset`, passing through `ignore` (the
    // held part, which hovers along the ray) and everything under it.
    bool Cast(const engine::Vec3& screenOffset, int mask, engine::RaycastHit& hit,
              const RocketPart* ignore) const;
    engine::Camera* Camera() const;
};
