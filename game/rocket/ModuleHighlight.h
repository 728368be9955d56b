#pragma once
// The glow around one rocket mount. It shows while the player drags a part that would improve
// the part mounted there.
#include "engine/Component.h"

class RocketPart;

class ModuleHighlight : public engine::Component {
public:
    /// The mounted part whose level decides whether this glow may show.
    RocketPart* part = nullptr;

    /// The mounted part's level (0 for an empty mount).
    int PartLevel() const;
    /// Shows or hides the glow.
    void Show(bool visible);
    /// Whether the glow is showing.
    bool IsShown() const;
};
