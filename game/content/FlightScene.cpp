#include "game/content/FlightScene.h"

#include <memory>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "game/content/FlightContent.h"
#include "game/content/GameAssets.h"
#include "game/content/Layers.h"
#include "game/content/RocketTemplate.h"
#include "game/flight/CameraController.h"
#include "game/flight/DistanceManager.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketManager.h"
#include "game/flight/ScoreManager.h"
#include "game/flow/Managers.h"
#include "render/mesh/MeshLibrary.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The flight's data assets live for the process; they are read once per content folder.
struct FlightAssets {
    std::filesystem::path dir;
    FlightData flight;
    PlanetsData planets;
    RocketsData rockets;
    std::vector<RocketLayout> layouts;
};

const FlightAssets& Assets() {
    static std::unique_ptr<FlightAssets> assets;
    std::filesystem::path dir = GameAssets::Instance().contentDir;
    if (dir.empty()) dir = ORBIT_CONTENT_DIR;
    if (!assets || assets->dir != dir) {
        assets = std::make_unique<FlightAssets>();
        assets->dir = dir;
        assets->flight = FlightContent::LoadFlight(dir);
        assets->planets = FlightContent::LoadPlanets(dir);
        assets->rockets = FlightContent::LoadRockets(dir, assets->layouts);
        for (size_t i = 0; i < assets->rockets.data.size(); ++i)
            assets->rockets.data[i].rocket =
                RocketTemplate::Make(assets->layouts[i], assets->flight.maxHeatTime);
    }
    return *assets;
}

}  // namespace

void BuildFlight(InstanceManager::Managers& managers) {
    Layers::Register();
    const FlightAssets& a = Assets();

    GameObject* pad = engine::NewObject("LaunchPad");
    pad->layer = Layers::Ground;
    pad->transform()->SetPosition(a.flight.launchPadPosition);
    pad->AddComponent<engine::MeshRenderer>()->mesh = render::MeshLibrary::Get("launchpad");
    pad->AddComponent<engine::BoxCollider>()->size = Vec3(3, 0.4f, 3);

    auto* planets = engine::NewObject("PlanetManager")->AddComponent<PlanetManager>();
    planets->planetsData = &a.planets;
    auto* distance = engine::NewObject("DistanceManager")->AddComponent<DistanceManager>();
    distance->moduleLevelImpacts = a.flight.moduleLevelImpacts;
    auto* score = engine::NewObject("ScoreManager")->AddComponent<ScoreManager>();

    auto* camera = engine::NewObject("CameraController")->AddComponent<CameraController>();
    if (GameObject* main = engine::Engine::Current().Find("Main Camera"))
        camera->cam = main->GetComponent<engine::Camera>();
    camera->defaultFov = camera->targetFov = a.flight.garageCameraFov;
    if (camera->cam) camera->cam->fieldOfView = a.flight.garageCameraFov;
    camera->SetPose(a.flight.garageCameraPosition, a.flight.garageCameraEuler);

    auto* rockets = engine::NewObject("RocketManager")->AddComponent<RocketManager>();
    rockets->rocketsData = &a.rockets;
    rockets->spacePort = pad->transform();
    rockets->firstMomentCurve = a.flight.firstMomentCurve;
    rockets->secondMomentCurve = a.flight.secondMomentCurve;

    managers.planetManager = planets;
    managers.distanceManager = distance;
    managers.scoreManager = score;
    managers.cameraController = camera;
    managers.rocketManager = rockets;
}
