#include "game/content/PlanetScene.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/SphereCollider.h"
#include "game/content/Layers.h"
#include "game/core/Managers.h"
#include "game/flight/Planet.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"
#include "game/planets/PlanetDetector.h"
#include "render/mesh/MeshLibrary.h"
#include "render/mesh/PlanetMeshes.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace {

GameObject* PlanetChild(const char* name, Transform* parent) {
    GameObject* go = engine::NewObject(name, parent);
    go->layer = kPlanetLayer;
    return go;
}

// The look number of a template id "planet/<n>" (0 for anything else, logged). A planet past
// the drawn looks borrows one (PlanetMeshes::LookFor), logged as the scene is built.
int LookOf(const PlanetData& record) {
    const std::string prefix = "planet/";
    if (record.planet.rfind(prefix, 0) == 0) {
        // The number after the prefix, read without exceptions (the web build cannot catch
        // them); a missing or out-of-range number is an unknown template.
        const char* digits = record.planet.c_str() + prefix.size();
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(digits, &end, 10);
        if (end != digits && errno != ERANGE && n >= INT_MIN && n <= INT_MAX) {
            const int look = render::PlanetMeshes::LookFor(static_cast<int>(n));
            if (look != n)
                engine::Log::Warn(engine::Format(
                    "planet %d: template \"%s\" has no look of its own (the looks are planet/0 "
                    "to planet/%d); planet/%d used (add a look in render/mesh/PlanetMeshes.cpp)",
                    record.index, record.planet.c_str(), render::PlanetMeshes::kCount - 1, look));
            return look;
        }
    }
    engine::Log::Warn(engine::Format("planet %d: template \"%s\" unknown; planet/0 used",
                                     record.index, record.planet.c_str()));
    return 0;
}

GameObject* BuildPlanet(const PlanetData& record, Transform* parent) {
    const int look = LookOf(record);
    const float r = record.radius;
    GameObject* root = PlanetChild(("Planet " + std::to_string(record.index)).c_str(), parent);
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = record.triggerRadius;
    auto* planet = root->AddComponent<Planet>();
    planet->planetIndex = record.index;
    // The rocket's colliders sit on its mounts; the controller is on the rocket's root.
    planet->rocketOf = [](engine::Collider* c) {
        return c->gameObject()->GetComponentInParent<RocketController>();
    };

    // A turning pivot carries the body of ringed looks (the ring swings round) or a moon.
    const bool ringed = render::PlanetMeshes::HasRing(look);
    GameObject* orbit = PlanetChild("Orbit", root->transform());
    planet->orbit = orbit->transform();
    GameObject* body = PlanetChild("Body", ringed ? orbit->transform() : root->transform());
    body->transform()->SetLocalScale(Vec3(r));
    body->AddComponent<engine::MeshRenderer>()->mesh =
        render::MeshLibrary::Get("planet/" + std::to_string(look));
    if (!ringed && look % 3 == 1 && !render::PlanetMeshes::IsRocky(look)) {
        GameObject* moon = PlanetChild("Moon", orbit->transform());
        moon->transform()->SetLocalPosition(Vec3(r * 1.7f, r * 0.25f, 0));
        moon->transform()->SetLocalScale(Vec3(r * 0.16f));
        moon->AddComponent<engine::MeshRenderer>()->mesh = render::MeshLibrary::Get("planet/1");
    }

    // The thin atmosphere is the planet's outer bound: a landed rocket stands on the body,
    // just inside it.
    GameObject* air = PlanetChild("Atmosphere", root->transform());
    air->transform()->SetLocalScale(Vec3(r + 1.9f));
    auto* airRenderer = air->AddComponent<engine::MeshRenderer>();
    airRenderer->mesh = render::MeshLibrary::Get("planet/" + std::to_string(look));
    const engine::Color tint = record.skybox.myTintColor;
    airRenderer->material()->SetColor(
        engine::Color{0.6f + 0.4f * tint.r, 0.6f + 0.4f * tint.g, 0.6f + 0.4f * tint.b, 0.18f});
    planet->meshRendererPlanet = airRenderer;

    GameObject* detector = PlanetChild("Detector", root->transform());
    auto* detect = detector->AddComponent<engine::SphereCollider>();
    detect->isTrigger = true;
    detect->radius = record.triggerRadius * 3;
    detector->AddComponent<PlanetDetector>();
    planet->detectCollider = detect;
    return root;
}

}  // namespace

engine::Prefab MakePlanetTemplate(const PlanetData& record) {
    return [record](Transform* parent) { return BuildPlanet(record, parent); };
}

void BuildPlanets(InstanceManager::Managers& managers) {
    Layers::Register();
    engine::LayerMask::SetLayerName(kPlanetLayer, "Planet");
    PlanetManager* planets = managers.planetManager;
    if (!planets) {
        engine::Log::Error("BuildPlanets: no planet manager in the scene; no planets placed");
        return;
    }
    GameObject* root = engine::NewObject("Planets");
    // The planet the rocket starts from lies under the launch pad, its top just below it.
    const PlanetData& current = planets->CurrentData();
    GameObject* home = engine::NewObject("CurrentPlanetParent", root->transform());
    home->transform()->SetPosition(Vec3(0, -current.radius - 0.2f, 0));
    GameObject* target = engine::NewObject("TargetPlanetParent", root->transform());
    target->transform()->SetPosition(Vec3(0, 0, 0));

    planets->planetTemplates = MakePlanetTemplate;
    planets->currentPlanetParent = home->transform();
    planets->targetPlanetParent = target->transform();
}
