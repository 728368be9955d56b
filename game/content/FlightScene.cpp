/*
 * Builds the flight part of the level: the launch pad, the managers for planets, distance, score
 * and rockets, and the camera rig. The data behind them is read once per content folder into a
 * FlightAssets object that outlives the scene, and the managers and rocket prefabs point into it.
 * Each rocket prefab is wrapped so that a new rocket gets its flames, trails, debris and parachute
 * as it is made. BuildFlight ties this together and publishes the managers last, for scene
 * builders that run after it.
 */
#include "game/content/FlightScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/CameraBrain.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Rigidbody.h"
#include "engine/VirtualCamera.h"
#include "game/content/FlightContent.h"
#include "game/content/GameAssets.h"
#include "game/content/Layers.h"
#include "game/content/RocketTemplate.h"
#include "game/core/Managers.h"
#include "game/economy/EconomyData.h"
#include "game/flight/CameraController.h"
#include "game/flight/DistanceManager.h"
#include "game/flight/Explosion.h"
#include "game/flight/Flame.h"
#include "game/flight/LiftOffParticle.h"
#include "game/flight/ParachuteController.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/flight/RocketTrail.h"
#include "game/flight/ScoreManager.h"
#include "game/flight/SpeedTrailController.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/HeatShieldController.h"
#include "render/mesh/MeshLibrary.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec3;

namespace {

// Makes a particle system from one look, set not to play on awake: whoever owns it decides when it
// runs. `world` leaves emitted particles behind where they were born, while local ones move along
// with the emitter. `seed` is fixed per effect, so an effect's random pattern does not depend on
// the run.
ParticleSystem* Emitter(const std::string& name, engine::Transform* parent, const EmitterLook& look,
                        bool world, bool loop, uint32_t seed) {
    GameObject* go = engine::NewObject(name, parent);
    if (parent) go->layer = parent->gameObject()->layer;
    go->transform()->SetLocalPosition(look.position);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = loop;
    // A one-shot emits for 0.35 s, so its particle count is the rate times that: the default
    // collect burst at 150 per second gives about 52.
    ps->main.duration = loop ? 5.f : 0.35f;
    ps->main.startLifetime = look.lifetime;
    ps->main.startSpeed = look.speed;
    ps->main.startSize = look.size;
    ps->main.startColor = look.color;
    ps->main.simulationSpace =
        world ? engine::SimulationSpace::World : engine::SimulationSpace::Local;
    ps->emission.rateOverTime = look.rate;
    ps->shape.angle = look.angle;
    ps->shape.radius = look.radius;
    ps->randomSeed = seed;
    return ps;
}

// The flight effects every rocket carries: thrust flames that grow with boost, the smoke trail,
// the lift-off burst, speed lines, the nose's breakaway tiles and the parachute.
void AddRocketEffects(GameObject* root, const RigData& fx) {
    // The prefab wrapper passes on whatever the template returned, so a null root is stopped here.
    if (!root) return;
    engine::Transform* rt = root->transform();
    for (BoosterController* b : root->GetComponentsInChildren<BoosterController>(true)) {
        // postFires may hold empty entries and the same system twice. Without this list a repeated
        // system would get two Flame components driving it.
        std::vector<ParticleSystem*> seen;
        for (ParticleSystem* p : b->postFires) {
            if (!p || std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
            seen.push_back(p);
            p->gameObject()->AddComponent<Flame>()->gravityParticles = {p};
        }
    }
    const engine::Vec3 down(90, 0, 0);  // an emitter's +Z pointing down the rocket

    ParticleSystem* trail = Emitter("Trail", rt, fx.trail, false, true, 31);
    trail->transform()->SetLocalEulerAngles(down);
    trail->main.gravityModifier = 0;
    trail->trails.enabled = true;
    root->AddComponent<RocketTrail>()->particles = {trail};

    // World space keeps the smoke at the pad while the rocket climbs away from it.
    ParticleSystem* burst = Emitter("LiftOffBurst", rt, fx.liftOff, true, false, 37);
    burst->transform()->SetLocalEulerAngles(down);
    burst->gameObject()->AddComponent<LiftOffParticle>();

    ParticleSystem* lines = Emitter("SpeedLines", rt, fx.speedLines, false, true, 41);
    lines->transform()->SetLocalEulerAngles(down);
    lines->trails.enabled = true;
    lines->gameObject()->AddComponent<SpeedTrailController>();

    auto* rc = root->GetComponent<RocketController>();
    // The shield leads to both the debris and the parachute, so a rocket without one gets neither.
    HeatShieldController* shield = rc ? rc->heatShield : nullptr;
    if (shield && fx.debrisPieces > 0) {
        // Placed beside the shield and not under it, so hiding or removing the shield leaves the
        // pieces alone.
        GameObject* debris = engine::NewObject("Debris", shield->transform()->parent());
        auto* explosion = debris->AddComponent<Explosion>();
        // A copy for the lambda, which is stored and called later; it then needs nothing from
        // `fx`.
        const EmitterLook puff = fx.explosionPuff;
        explosion->explosionParticle = [puff](engine::Transform* parent) {
            ParticleSystem* p = Emitter("ExplosionPuff", parent, puff, true, false, 43);
            // This puff is created at the moment it is needed, so unlike the other emitters it has
            // to start by itself.
            p->main.playOnAwake = true;
            return p->gameObject();
        };
        for (int i = 0; i < fx.debrisPieces; ++i) {
            GameObject* piece =
                engine::NewObject("Piece" + std::to_string(i + 1), debris->transform());
            // Spreads the pieces evenly round a circle: with 8 pieces they stand 45 degrees apart,
            // and i = 2 lands at a quarter turn, which is x 0 and z 0.35 for the default ring.
            const float a =
                6.2831853f * static_cast<float>(i) / static_cast<float>(fx.debrisPieces);
            piece->transform()->SetLocalPosition(
                Vec3(std::cos(a) * fx.debrisRing, 0.3f, std::sin(a) * fx.debrisRing));
            piece->transform()->SetLocalScale(
                Vec3(fx.debrisSize, fx.debrisSize * 0.5f, fx.debrisSize));
            auto* mr = piece->AddComponent<engine::MeshRenderer>();
            mr->mesh = render::MeshLibrary::Get("cube");
            mr->SetEnabled(false);  // hidden in the nose until it breaks away
            auto* body = piece->AddComponent<engine::Rigidbody>();
            // Kinematic, without gravity and with a trigger collider, the piece rides along with
            // the rocket and pushes nothing until it is released.
            body->isKinematic = true;
            body->useGravity = false;
            auto* box = piece->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            // Bodies and colliders are added in pairs, so the same index in both lists means the
            // same piece.
            explosion->bodies.push_back(body);
            explosion->colliders.push_back(box);
        }
    }
    if (shield && shield->parachute) {
        GameObject* chute = shield->parachute->gameObject();
        // Zero scale hides the parachute while its object stays active, which lets
        // ParachuteController run before it opens.
        chute->transform()->SetLocalScale(Vec3(0));  // folded until it opens
        chute->SetActive(true);
        chute->AddComponent<ParachuteController>();
    }
}

// The flight's data assets live for the process; they are read once per content folder.
struct FlightAssets {
    // The folder the rest was read from; LoadedFlightAssets compares it to decide whether to read
    // again.
    std::filesystem::path dir;
    FlightData flight;
    RigData rig;
    PlanetsData planets;
    RocketsData rockets;
    // Runs parallel to rockets.data: entry i is the layout of rocket i.
    std::vector<RocketLayout> layouts;
};

// Reads the assets on the first call and returns the same object until the content folder changes.
// A change replaces the object, so references and pointers taken from the old one are good only
// until then.
const FlightAssets& LoadedFlightAssets() {
    static std::unique_ptr<FlightAssets> assets;
    std::filesystem::path dir = GameAssets::Instance().contentDir;
    // Resolved before the comparison, so an empty setting and the shipped folder written out count
    // as the same place.
    if (dir.empty()) dir = ORBIT_CONTENT_DIR;
    if (!assets || assets->dir != dir) {
        assets = std::make_unique<FlightAssets>();
        assets->dir = dir;
        assets->flight = FlightContent::LoadFlight(dir);
        assets->rig = FlightContent::LoadRig(dir);
        assets->planets = FlightContent::LoadPlanets(dir);
        assets->rockets = FlightContent::LoadRockets(dir, assets->layouts);
        for (size_t i = 0; i < assets->rockets.data.size(); ++i) {
            // The plain rocket from its layout. The flight values must be loaded by now, because
            // maxHeatTime goes into the prefab.
            engine::Prefab body =
                RocketTemplate::Make(assets->layouts[i], assets->flight.maxHeatTime);
            // Points into the heap object held by `assets`, whose address stays the same for as
            // long as that object is kept.
            const RigData* fx = &assets->rig;
            // Holds the plain prefab by value and calls it first, since the effects look up
            // components that the template has put on the rocket.
            assets->rockets.data[i].rocket = [body, fx](engine::Transform* parent) {
                GameObject* root = body(parent);
                AddRocketEffects(root, *fx);
                return root;
            };
        }
    }
    return *assets;
}

// The camera rig: the brain on the real camera, a garage shot over the desk (live until
// lift-off) and the flight shot that follows the rocket; plus the collect burst before the lens.
CameraController* BuildCameraRig(const FlightAssets& a) {
    const RigData& r = a.rig;
    auto* camera = engine::NewObject("CameraController")->AddComponent<CameraController>();
    GameObject* main = engine::Engine::Current().Find("Main Camera");
    // Without a main camera the virtual cameras are still built, but there is no lens to drive and
    // no collect burst.
    if (main) {
        camera->cam = main->GetComponent<engine::Camera>();
        auto* brain = main->GetComponent<engine::CameraBrain>();
        // A brain that is already on the camera is reused, so there is one and not two competing
        // for the lens.
        if (!brain) brain = main->AddComponent<engine::CameraBrain>();
        brain->blendTime = r.blendTime;
        // A child of the camera in local space, so the burst stays in front of the lens while the
        // camera moves; the default look puts it 6 units ahead.
        ParticleSystem* burst =
            Emitter("CollectBurst", main->transform(), r.collectBurst, false, false, 47);
        camera->particles = {burst};
    }
    GameObject* rig = engine::NewObject("CameraRig");
    auto* garage =
        engine::NewObject("GarageCamera", rig->transform())->AddComponent<engine::VirtualCamera>();
    // Higher than the flight camera's 10, which makes the garage shot the live one at the start.
    garage->priority = 20;
    garage->lens.fieldOfView = a.flight.garageCameraFov;
    auto* flight =
        engine::NewObject("FlightCamera", rig->transform())->AddComponent<engine::VirtualCamera>();
    flight->priority = 10;
    flight->lens.fieldOfView = r.defaultFov;
    flight->body.damping = r.followDamping;
    flight->noise.positionAmplitude = r.noisePosition;
    flight->noise.rotationAmplitude = r.noiseRotation;
    flight->noise.frequency = r.noiseFrequency;
    // The flight camera starts from the garage pose, so it has a defined place before there is a
    // rocket to follow.
    flight->transform()->SetPosition(a.flight.garageCameraPosition);
    flight->transform()->SetEulerAngles(a.flight.garageCameraEuler);

    camera->virtualCamera = flight;
    camera->garageCamera = garage;
    // These three point at parts of the flight camera itself, so the controller may use them only
    // while that camera exists.
    camera->aim = &flight->aim;
    camera->body = &flight->body;
    camera->cameraShake = &flight->noise;
    // The target equals the default, so no zoom is pending at the start.
    camera->defaultFov = camera->targetFov = r.defaultFov;
    camera->boostFov = r.boostFov;
    camera->landingFov = r.landingFov;
    camera->flightLookAtOffset = r.flightLookAtOffset;
    // Sets the real lens at once, so the first picture already has the garage view.
    if (camera->cam) camera->cam->fieldOfView = a.flight.garageCameraFov;
    // Comes after both virtual cameras have been handed to the controller, so that it has them
    // when the pose is set.
    camera->SetPose(a.flight.garageCameraPosition, a.flight.garageCameraEuler);
    return camera;
}

}  // namespace

void BuildFlight(InstanceManager::Managers& managers) {
    // Must come before the first use of a layer, which is the pad's Ground just below.
    Layers::Register();
    const FlightAssets& a = LoadedFlightAssets();

    GameObject* pad = engine::NewObject("LaunchPad");
    pad->layer = Layers::Ground;
    pad->transform()->SetPosition(a.flight.launchPadPosition);
    pad->AddComponent<engine::MeshRenderer>()->mesh = render::MeshLibrary::Get("launchpad");
    // With the default pad height of -0.2, a box 0.4 high centred on the pad has its top at 0.
    pad->AddComponent<engine::BoxCollider>()->size = Vec3(3, 0.4f, 3);

    auto* planets = engine::NewObject("PlanetManager")->AddComponent<PlanetManager>();
    // A pointer into the cached assets, not a copy, as with rocketsData below; the data stays in
    // place when the level is built again for the same folder.
    planets->planetsData = &a.planets;
    auto* distance = engine::NewObject("DistanceManager")->AddComponent<DistanceManager>();
    distance->moduleLevelImpacts = EconomyData::Shared().ModuleLevelImpacts();
    auto* score = engine::NewObject("ScoreManager")->AddComponent<ScoreManager>();

    CameraController* camera = BuildCameraRig(a);

    auto* rockets = engine::NewObject("RocketManager")->AddComponent<RocketManager>();
    rockets->rocketsData = &a.rockets;
    rockets->spacePort = pad->transform();
    // The climb gets its own values from here on; it keeps no link to the flight data.
    rockets->climb.firstMomentCurve = a.flight.firstMomentCurve;
    rockets->climb.secondMomentCurve = a.flight.secondMomentCurve;
    rockets->climb.topSpeedFactor = a.flight.topSpeedFactor;
    rockets->climb.boostFactor = a.flight.boostFactor;
    rockets->climb.overheatFactor = a.flight.overheatFactor;
    rockets->climb.steerResponse = a.flight.steerResponse;
    rockets->climb.overheatRepairSeconds = a.flight.overheatRepairSeconds;

    managers.planetManager = planets;
    managers.distanceManager = distance;
    managers.scoreManager = score;
    managers.cameraController = camera;
    managers.rocketManager = rockets;
    // The address of a member of RocketManager, so it is valid for as long as that component is.
    managers.rocketClimb = &rockets->climb;
}

// Loads the assets if nobody has yet, so it may be called before BuildFlight. The reference
// follows the same rule as LoadedFlightAssets: do not keep it across a change of content folder.
const FlightData& LoadedFlightData() {
    return LoadedFlightAssets().flight;
}
