/*
 * Moves the rocket's transform frame by frame in one coroutine: an arc around the planet, then a
 * timed descent that ends in the touchdown. An empty tank or a ground hit stops the coroutine and
 * disables the component; the heat event has no effect here. Touchdown schedules a delayed call
 * that raises the landed event and then converts the high score to the new planet's scale, in that
 * order because the conversion reads the planet index the event has advanced.
 */
#include "game/planets/RocketLander.h"

#include <climits>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveTransaction.h"
#include "game/flight/CameraController.h"
#include "game/flight/Planet.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/SceneLookup.h"
#include "game/flight/ScoreManager.h"

using engine::Quat;
using engine::Time;
using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

// The camera rig's landing shake, once the rig offers it.
template <class C>
void LandShake(C* camera) {
    // This check needs the template: there a rig without LandShake just drops the call, while in a
    // plain function the missing member would not compile.
    if constexpr (requires { camera->LandShake(); }) {
        if (camera) camera->LandShake();
    }
}

}  // namespace

void RocketLander::Awake() {
    _renderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>();
    _defRot = transform()->rotation();
}

void RocketLander::Start() {
    // The rocket manager turns the rocket onto the pad after building it; that pose, not the
    // template's, is the upright one the rocket lands with.
    _defRot = transform()->rotation();
}

void RocketLander::OnEnable() {
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&RocketLander::OnRocketStartLandingHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&RocketLander::OnFuelEmptyHandler>(this));
    _subscriptions +=
        EventManager::OnHitGround.Subscribe(Bind<&RocketLander::OnHitGroundHandler>(this));
    _subscriptions +=
        EventManager::OnHeatMax.Subscribe(Bind<&RocketLander::OnHeatMaxHandler>(this));
}

void RocketLander::OnDisable() {
    _subscriptions.Release();
}

void RocketLander::OnDestroy() {
    // OnDisable leaves a waiting announcement alone; destruction cancels it.
    if (_announceCall) _announceCall->Kill();
}

void RocketLander::OnRocketStartLandingHandler(Planet* planet, RocketController* rc) {
    _targetPlanet = planet;
    _rc = rc;
    // PlanetLanding uses the planet without a check, so it must not start without one.
    if (!planet) return;
    _landingRoutine = StartCoroutine(PlanetLanding());
}

void RocketLander::StopLanding() {
    if (_landingRoutine) StopCoroutine(_landingRoutine);
    _landingRoutine = {};
    SetEnabled(false);
}

engine::Routine RocketLander::PlanetLanding() {
    engine::Transform* t = transform();
    const Vec3 planetPos = _targetPlanet->transform()->position();
    const float rocketHeight = _renderer ? _renderer->bounds().size().y : 0.f;
    // Gives the swing its target direction and the x for its end test. The height itself is not
    // flown to: the rocket keeps its own distance from the centre.
    const Vec3 lendingStartPos = planetPos + Vec3(0, 1, 0) * (3.f * rocketHeight);

    // Swing round the planet: each second covers the remaining angle's worth of degrees, so
    // the rocket slows as it nears the top.
    while (true) {
        const Vec3 pos = t->position();
        const Vec3 centre = _targetPlanet->transform()->position();
        const float dx = std::fabs(pos.x - lendingStartPos.x);
        // The height test keeps a rocket right below the planet, where x matches too, from
        // counting as arrived. The tolerance is needed because steps proportional to the angle
        // never close it fully when minSwingSpeed is 0: at 10 units from the centre and swingSpeed
        // 1, a swing from 90 degrees takes about 5 s.
        if (dx < kSwingTolerance && pos.y >= planetPos.y) break;
        const Vec3 a = lendingStartPos - centre;
        const Vec3 b = pos - centre;
        const float la = glm::length(a), lb = glm::length(b);
        // Rounding can push the quotient just past 1, where acos would return NaN.
        const float cosA =
            la > 0 && lb > 0 ? glm::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f) : 1.f;
        const float angle = std::acos(cosA) * engine::kRad2Deg;
        // A positive turn about z carries a rocket on the right up to the top; one on the left
        // needs the opposite sign.
        const float side = pos.x > centre.x ? 1.f : -1.f;
        const float dt = Time::deltaTime();
        // With 90 degrees left, swingSpeed 1 and a 0.02 s frame the step is 1.8 degrees; with 10
        // left it is 0.2, or 0.6 if minSwingSpeed is 30. The cap at the remaining angle prevents
        // passing the top.
        const float step = std::min(angle, std::max(angle * swingSpeed, minSwingSpeed) * dt);
        const Quat turn = engine::AngleAxis(step * side, Vec3(0, 0, 1));
        const Vec3 moved = centre + turn * b;
        t->SetPosition(moved);
        Quat rot = turn * t->rotation();
        if (turnRate > 0) {
            // Feet toward the planet: the rocket's up turns to point away from its centre.
            const Vec3 from = _defRot * Vec3(0, 1, 0);
            const Vec3 out = glm::length(moved - centre) > 1e-4f ? glm::normalize(moved - centre)
                                                                 : Vec3(0, 1, 0);
            const float c = glm::clamp(glm::dot(from, out), -1.f, 1.f);
            Vec3 axis = glm::cross(from, out);
            // Parallel or opposite directions have a cross product near zero that cannot be
            // normalised, so z is the axis then.
            axis = glm::length(axis) > 1e-5f ? glm::normalize(axis) : Vec3(0, 0, 1);
            const Quat upright = engine::AngleAxis(std::acos(c) * engine::kRad2Deg, axis) * _defRot;
            // The exponential makes the blend independent of the frame rate: two 0.01 s frames
            // close as much of the gap as one of 0.02 s, about 6 percent at turnRate 3.
            rot = glm::slerp(rot, upright, 1 - std::exp(-turnRate * dt));
        }
        t->SetRotation(rot);
        co_await engine::NextFrame{};
    }

    const float duration = descentDuration > 0 ? descentDuration : kDescentDuration;
    float alpha = 0;
    const Vec3 startPos = t->position();
    const Quat startRot = t->rotation();
    // The offset is negative and lowers the resting point: bounds 20 high put it 10 - 1.9 = 8.1
    // above the centre.
    const Vec3 landPos =
        planetPos +
        Vec3(0, 1, 0) * (0.5f * _targetPlanet->GetRenderBoundsSize().y + PLANET_LAND_OFFSET);
    while (alpha < duration) {
        // Holds elapsed seconds, not a fraction. The cap makes the last pass use k = 1, so the
        // rocket ends exactly on landPos and upright.
        alpha = std::min(alpha + Time::deltaTime(), duration);
        float k = alpha / duration;
        if (turnRate > 0) k = 1 - (1 - k) * (1 - k);  // settles instead of dropping in
        t->SetPosition(startPos + (landPos - startPos) * engine::Clamp01(k));
        t->SetRotation(glm::slerp(startRot, _defRot, engine::Clamp01(k)));
        co_await engine::NextFrame{};
    }
    Touchdown();
}

void RocketLander::Touchdown() {
    // Touchdown runs inside this very coroutine; with the handle cleared, a later StopLanding
    // finds nothing to stop.
    _landingRoutine = {};
    EventManager::OnLiftOffParticle.Raise();
    auto* m = SceneManagers();
    if (m) LandShake(m->cameraController);
    const int planetIndex = _targetPlanet ? _targetPlanet->Data().index : 0;
    RocketController* rc = _rc;
    if (_announceCall) _announceCall->Kill();
    _announceCall = engine::Tweens::DelayedCall(
        kAnnounceDelay,
        [rc, planetIndex] {
            // Every landing reward (planet, level, earnings, merged boosters) in one commit.
            SaveTransaction tx;
            EventManager::OnRocketLandedPlanet.Raise(rc, planetIndex);
            // The lander may be gone when the call runs: ask the locator itself.
            auto* managers = SceneLookup::Level();
            // The landing is already announced here; without these managers just the high score
            // stays unconverted.
            if (!managers || !managers->planetManager || !managers->scoreManager) return;
            // The planet manager has advanced during the raise: carry the high score into
            // the new planet's distance scale.
            PlanetManager* planets = managers->planetManager;
            // Multipliers of 1 on the previous planet and 2 here give x = 0.5, so a high score of
            // 1000 becomes 2000. Index 0 has no predecessor and keeps x at 1.
            const int c = planets->GetCurrentPlanetIndex();
            double x = 1;
            if (c > 0) {
                const double here = static_cast<double>(planets->Data(c).moduleImpactMultiplier);
                x = here != 0
                        ? static_cast<double>(planets->Data(c - 1).moduleImpactMultiplier) / here
                        : 1.0;
            }
            // Phrased as a negation to catch NaN along with zero and negative ratios.
            if (!(x > 0)) x = 1;
            const double scaled = std::nearbyint(managers->scoreManager->HighScore() / x);
            // Casting a double beyond int's range is undefined, hence the cap before the cast.
            managers->scoreManager->SetHighScore(
                scaled >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(scaled));
        },
        /*ignoreTimeScale=*/true);
    _announceCall->SetLink(this);
}

InstanceManager::Managers* RocketLander::SceneManagers() const {
    if (!_level) _level = SceneLookup::Level();
    return _level.get();
}
