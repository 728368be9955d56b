#pragma once
// The flight's sky: from the ground's own tint it darkens with height into deep space, the
// stars come out, the planet left behind sinks into a curved, glowing limb, and clouds hang in
// the first part of the climb so the rocket's speed reads as it passes them. Everything is a
// smooth function of the camera's height (the shown tint follows the sky's _Tint gently), so
// the sky never jumps from one frame to the next. It writes the sky material's _Sky* colours
// and amounts that the renderer draws, and the scene's fog.
#include <vector>

#include "engine/BillboardSet.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "game/flight/FlightLookData.h"

class AltitudeSky : public engine::Component {
public:
    /// The colours of one frame's sky.
    struct Colors {
        engine::Vec3 zenith{0}, horizon{0}, ground{0}, glow{0};
        float space = 0, stars = 0, dip = 0;
    };
    FlightLookData::Sky look;
    /// The height at which space is fully open (set from the target planet at start).
    float spaceHeight = 0;

    /// How far space has opened at world height `y`, 0 on the ground to 1 in space.
    float SpaceAt(float y) const;
    /// The sky of height `y` under the ground tint `tint`.
    Colors ColorsAt(float y, engine::Vec3 tint) const;
    /// The sky written this frame.
    const Colors& shown() const { return _shown; }
    /// The clouds (world quads), for tests and the bench.
    const engine::BillboardSet* clouds() const { return _clouds; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Puff {
        engine::Vec3 position;
        float size, alpha;
    };
    void PlaceClouds(float top);

    engine::BillboardSet* _clouds = nullptr;
    std::vector<Puff> _puffs;
    engine::Vec3 _tint{0};
    bool _hasTint = false;
    Colors _shown;
};
