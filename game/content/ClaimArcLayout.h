#pragma once
// The reward arc shared by the success screen and the discovery popup: x2 | x3 | x4 | x3 | x2 on
// a fan above the needle's pivot, the claim button with its advertisement badge and the
// "不用了" button. Each screen gives its own sizes and where the claim button hangs.
#include "engine/Math.h"

namespace engine {
class Transform;
}
class ClaimArcController;

struct ClaimArcLayout {
    /// Where the arc's panel ("Arc") sits on its parent, and its size.
    engine::Vec2 position{0, 0}, size{960, 760};
    /// The title's height above the centre, its height and font size.
    float titleY = 340, titleHeight = 70, titleFont = 46;
    /// Radius of the zones around the pivot, the zones' height and font size.
    float radius = 330, zoneHeight = 100, zoneFont = 50;
    /// The needle's size and the hub's diameter.
    engine::Vec2 needleSize{64, 260};
    float hubSize = 70;
    /// The claim button's parent (null: the arc itself), position on it, size and font size.
    engine::Transform* claimParent = nullptr;
    engine::Vec2 claimPosition{0, -180}, claimSize{620, 150};
    float claimFont = 58;
    /// The no-thanks button on the arc.
    engine::Vec2 noThanksPosition{0, -328}, noThanksSize{360, 90};
    float noThanksFont = 46;
};

/// Builds the arc under `parent` with its controller wired to its zones, needle and buttons.
ClaimArcController* BuildClaimArc(engine::Transform* parent, const ClaimArcLayout& layout);
