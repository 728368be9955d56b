#pragma once
// The new-planet announcement after a landing. For now it only closes the way the player's
// close would: a short moment after OnNewPlanetDiscovered it raises OnLevelRetried, so the
// level scene reloads on the new planet. The popup itself (icon, name, part levels) joins it
// with the planet indicators.
#include "engine/Component.h"
#include "engine/Tween.h"

class PlanetPopupManager : public engine::Component {
public:
    /// Real seconds between the discovery and the reload.
    float closeDelay = 1.5f;
    /// The planet last announced (-1 before any).
    int discoveredPlanetIndex = -1;

    void OnNewPlanetDiscoveredHandler(int planetIndex);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenHandle _closeCall;
};
