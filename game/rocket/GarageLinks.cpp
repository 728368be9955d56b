/*
 * Defines the static hooks and the wrappers that fall back when a hook is unset.
 */
#include "game/rocket/GarageLinks.h"

std::function<void(const std::string&, float, float, bool)> GarageLinks::playSound;
std::function<float(RocketPartType)> GarageLinks::powerMultiplier;
// Has no wrapper here, so callers must test it before the call.
std::function<void(const engine::Vec3&, long long)> GarageLinks::showSellPopup;

float GarageLinks::PowerMultiplier(RocketPartType kind) {
    return powerMultiplier ? powerMultiplier(kind) : 1.f;
}

// Always plays at volume 1 and pitch 1, without looping.
void GarageLinks::PlaySound(const std::string& cue) {
    if (playSound) playSound(cue, 1.f, 1.f, false);
}

void GarageLinks::Reset() {
    playSound = {};
    powerMultiplier = {};
    showSellPopup = {};
}
