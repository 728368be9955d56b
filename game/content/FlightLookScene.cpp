/*
 * Puts the components that draw the flight's look on one object and hands each its section of
 * flightfx.json; the landing section goes to both EngineLook and LandingPace.
 */
#include "game/content/FlightLookScene.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/content/FlightLookContent.h"
#include "game/content/GameAssets.h"
#include "game/flight/EngineLook.h"
#include "game/planets/AltitudeSky.h"
#include "game/planets/LandingPace.h"
#include "game/planets/SkyPlanet.h"

void BuildFlightLook(InstanceManager::Managers&) {
    static std::filesystem::path loadedFrom;
    static FlightLookData look;
    static bool loaded = false;
    const std::filesystem::path dir = GameAssets::Instance().contentDir;
    // The look is kept between level builds and read again when the content folder changes.
    // `loaded` is needed because an empty folder path equals the initial `loadedFrom`.
    if (!loaded || loadedFrom != dir) {
        look = FlightLookContent::Load(dir);
        loadedFrom = dir;
        loaded = true;
    }
    engine::GameObject* root = engine::NewObject("FlightLook");
    root->AddComponent<AltitudeSky>()->look = look.sky;
    root->AddComponent<SkyPlanet>()->look = look.body;
    auto* engineLook = root->AddComponent<EngineLook>();
    engineLook->look = look.engine;
    engineLook->landing = look.landing;
    root->AddComponent<LandingPace>()->landing = look.landing;
}
