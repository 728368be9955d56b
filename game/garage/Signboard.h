#pragma once
// The signboard by the launch pad: the current planet's name and icon and the current merge cap.
#include "engine/Component.h"
#include "game/core/Subscriptions.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class Planet;

class Signboard : public engine::Component {
public:
    engine::Text* planetNameTxt = nullptr;
    engine::Text* mergeLevelTxt = nullptr;
    engine::Image* planetIcon = nullptr;

    void OnPlanetedSpawnedHandler(Planet* currentPlanet, Planet* targetPlanet);

    void OnEnable() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
