#pragma once
// The rocket templates: a body with every mount of the catalogue's layout (boosters on the
// left, right and middle, the fuel tank and the nose), each mount a rocket slot with its part
// object, level label, glow object and a box collider on the "Rocket" layer for the drag ray
// casts, plus the lander's anchor. Mounts the rocket does not have are built inactive.
#include <memory>

#include "engine/Engine.h"
#include "engine/Mesh.h"
#include "game/content/FlightContent.h"
#include "game/rocket/RocketPartType.h"

/// The generated mesh of a part kind at a level (from 1; a level above the drawn looks is drawn
/// as the top one).
std::shared_ptr<engine::Mesh> PartMesh(RocketPartType kind, int level);

class RocketTemplate {
public:
    RocketTemplate() = delete;

    /// A template building the rocket of `layout`; the nose gets `maxHeatTime` seconds of grace.
    static engine::Prefab Make(RocketLayout layout, float maxHeatTime);
    /// Builds the rocket under `parent` and returns its root (named "Rocket").
    static engine::GameObject* Build(const RocketLayout& layout, float maxHeatTime,
                                     engine::Transform* parent);
};
