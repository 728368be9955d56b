/*
 * Two saved indices select two planet records, each record is turned into a template, and the
 * templates become the two planets of the scene. Awake chooses the templates and Start places
 * them, retrying the choice if the template function came late. The sky is one global material: a
 * tween that restarts itself turns it, and a second tween chain dims it, swaps it and brightens it
 * when a landing starts. Touchdown only moves the saved indices and the templates on; the planets
 * already placed stay as they are.
 */
#include "game/flight/PlanetManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RenderSettings.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/flight/Planet.h"

using engine::Color;
using engine::Material;
using engine::RenderSettings;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

// A record without a sky (built-in or damaged entry) still gets a plain blue one.
std::shared_ptr<Material> SkyOf(const CustomSkybox& skybox) {
    // Built on the first call and shared by every record without a sky, so a tint written to it
    // stays until the next write. Callers therefore set the tint again after choosing a sky.
    static const std::shared_ptr<Material> kFallback = [] {
        auto m = std::make_shared<Material>("Skybox", "Sky (built-in)");
        m->SetColor(Material::kTint, CustomSkybox{}.myTintColor);
        return m;
    }();
    return skybox.sky ? skybox.sky : kFallback;
}

void SetTint(const std::shared_ptr<Material>& sky, const Color& c) {
    if (sky) sky->SetColor(Material::kTint, c);
}

}  // namespace

int PlanetManager::GetCurrentPlanetIndex() const {
    return SaveManager::GetInt(SaveManager::currentPlanet, 0);
}

int PlanetManager::GetTargetPlanetIndex() const {
    return SaveManager::GetInt(SaveManager::targetPlanet, 1);
}

const PlanetData& PlanetManager::Data(int index) const {
    // At returns a reference, so the empty ladder standing in for a null planetsData must be
    // static to outlive the call.
    static const PlanetsData kNone{};
    return (planetsData ? *planetsData : kNone).At(index);
}

void PlanetManager::Awake() {
    ChoosePlanets();
}

void PlanetManager::OnEnable() {
    _subscriptions += EventManager::OnRocketLandedPlanet.Subscribe(
        Bind<&PlanetManager::OnRocketLandedPlanetHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&PlanetManager::OnRocketStartLandingHandler>(this));
}

void PlanetManager::OnDisable() {
    _subscriptions.Release();
    // Finishing a turn starts the next one through this object, so the chain has to be cut here.
    if (_skyRotationTween) _skyRotationTween->Kill();
    if (_skyFade) _skyFade->Kill();
}

void PlanetManager::ChoosePlanets() {
    if (!planetTemplates) return;
    currentPlanetPrefab = planetTemplates(Data(GetCurrentPlanetIndex()));
    targetPlanetPrefab = planetTemplates(Data(GetTargetPlanetIndex()));
}

Planet* PlanetManager::Place(const engine::Prefab& prefab, engine::Transform* parent,
                             const PlanetData& record, bool isTarget) {
    if (!prefab) return nullptr;
    engine::GameObject* go = engine::Instantiate(prefab, parent);
    Planet* planet = go ? go->GetComponent<Planet>() : nullptr;
    if (!planet) {
        engine::Log::Error(
            engine::Format("PlanetManager: template of planet %d has no Planet", record.index));
        return nullptr;
    }
    // The record is handed over right after creation, before OnPlanetedSpawned tells others about
    // the planet.
    planet->Init(record, isTarget);
    return planet;
}

void PlanetManager::Start() {
    // The templates may have been given after creation (scene set-up order).
    if (!currentPlanetPrefab || !targetPlanetPrefab) ChoosePlanets();
    const PlanetData& current = Data(GetCurrentPlanetIndex());
    const PlanetData& target = Data(GetTargetPlanetIndex());

    _currentPlanet = Place(currentPlanetPrefab, currentPlanetParent, current, false);
    // The rocket cannot land on, or zoom to, the planet it starts from.
    if (_currentPlanet) _currentPlanet->Disable();
    _targetPlanet = Place(targetPlanetPrefab, targetPlanetParent, target, true);
    // Either planet may be null here, when its template was empty or had no Planet.
    EventManager::OnPlanetedSpawned.Raise(_currentPlanet, _targetPlanet);

    if (targetPlanetParent) {
        const engine::Vec3 p = targetPlanetParent->position();
        const float side =
            engine::Random::Range(0, 2) == 0 ? -kTargetSideOffset : kTargetSideOffset;
        // The side offset is added to the parent's own x, while y is replaced: a parent at (0, 0,
        // 5) and a height of 1000 give (-12, 1000, 5) or (12, 1000, 5).
        targetPlanetParent->SetPosition(engine::Vec3(p.x + side, target.height, p.z));
    }

    const CustomSkybox& skybox = current.skybox;
    RenderSettings::skybox = SkyOf(skybox);
    SetTint(RenderSettings::skybox, skybox.myTintColor);
    SkyboxRotation(0, 360, skybox.rotationHash);
}

void PlanetManager::SkyboxRotation(float from, float to, const std::string& key) {
    if (_skyRotationTween) _skyRotationTween->Kill();
    _skyRotationTween =
        engine::Tweens::ToValue<float>(from, to, kSkyTurnSeconds,
                                       [key](float v) {
                                           // The sky is looked up at each step, not captured, so
                                           // the turn acts on whichever material is current. The
                                           // property name is fixed at the start, which is why a
                                           // change of sky needs a new turn with its own key.
                                           if (RenderSettings::skybox)
                                               RenderSettings::skybox->SetFloat(key, v);
                                       })
            ->SetEase(engine::Ease::Linear)
            ->OnComplete([this, from, to, key] { SkyboxRotation(to, from, key); })
            ->SetLink(this);
}

void PlanetManager::OnRocketStartLandingHandler(Planet* planet, RocketController*) {
    // The records are copied now: the planets may be gone before the fades end.
    const CustomSkybox from =
        _currentPlanet ? _currentPlanet->Data().skybox : Data(GetCurrentPlanetIndex()).skybox;
    const CustomSkybox to = planet ? planet->Data().skybox : Data(GetTargetPlanetIndex()).skybox;
    // The fade is grey: only the red channels of the two tints are used, with this one alpha
    // throughout. A red of 0.5 paints (0.5, 0.5, 0.5, a).
    const float a = from.nextTintColor.a;
    const auto grey = [a](float v) { SetTint(RenderSettings::skybox, Color{v, v, v, a}); };
    // Two fades at once would both write the tint of the same sky.
    if (_skyFade) _skyFade->Kill();
    _skyFade = engine::Tweens::ToValue<float>(from.myTintColor.r, from.nextTintColor.r, 2.f, grey)
                   ->OnComplete([this, from, to, grey] {
                       // The fade has changed the old sky's material itself, so its own tint is
                       // put back before the swap. The new sky then begins at the grey where the
                       // old one stopped, which hides the change.
                       SetTint(SkyOf(from), from.myTintColor);
                       RenderSettings::skybox = SkyOf(to);
                       SetTint(RenderSettings::skybox, from.nextTintColor);
                       SkyboxRotation(0, 360, to.rotationHash);
                       // The handle now points to the second fade, so OnDisable or another landing
                       // can still kill it. The whole change takes 2 s plus 1 s.
                       _skyFade = engine::Tweens::ToValue<float>(from.nextTintColor.r,
                                                                 from.myTintColor.r, 1.f, grey)
                                      ->SetLink(this);
                   })
                   ->SetLink(this);
}

void PlanetManager::OnRocketLandedPlanetHandler(RocketController*, int) {
    // Past the top of the ladder the last planet stays both home and target: the indices stop
    // there instead of pointing at planets that do not exist.
    const int last = std::max(0, (planetsData ? planetsData->Count() : 1) - 1);
    // With five planets last is 4: a flight from 3 to 4 saves 4 as current and min(5, 4) = 4 as
    // target.
    const int current = GetCurrentPlanetIndex() + 1;
    const int target = GetTargetPlanetIndex() + 1;
    if (target > last)
        engine::Log::Info(engine::Format("planet %d is the top of the ladder", last));
    SaveManager::SetInt(SaveManager::currentPlanet, std::min(current, last));
    SaveManager::SetInt(SaveManager::targetPlanet, std::min(target, last));
    SaveManager::Save();
    ChoosePlanets();
}
