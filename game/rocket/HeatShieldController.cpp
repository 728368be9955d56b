/*
 * Builds up heat while boost is held and sheds it after release, telling the rest of the game
 * through events. OnBoostHandler swaps between two endless coroutines, which update currentHeat
 * and heatPercent each frame and share CheckHeatMax. At full heat a countdown runs first, and only
 * when it is used up is OnHeatMax raised. InitOnRocket must set maxHeat and the countdown's full
 * length before this gives useful values. Success or landing sets _isGameFinished, which ends the
 * overheat checks.
 */
#include "game/rocket/HeatShieldController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/core/EventManager.h"
#include "game/rocket/GarageLinks.h"

using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

const HeatShieldSO& HeatShieldController::Data() const {
    return (moduleDataSo ? *moduleDataSo : ModuleDataSO::Shared()).HeatShield(level);
}

void HeatShieldController::OnEnable() {
    _subscriptions +=
        EventManager::OnEngine.Subscribe(Bind<&HeatShieldController::OnEngineHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&HeatShieldController::OnRocketStartLandingHandler>(this));
    _subscriptions +=
        EventManager::OnBoost.Subscribe(Bind<&HeatShieldController::OnBoostHandler>(this));
    _subscriptions += EventManager::OnGameSucceeded.Subscribe(
        Bind<&HeatShieldController::OnGameSucceededHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&HeatShieldController::OnFuelEmptyHandler>(this));
}

void HeatShieldController::OnDisable() {
    _subscriptions.Release();
}

void HeatShieldController::Start() {
    // Gives listeners a starting value of zero heat along with the shield's level.
    EventManager::OnHeatChanged.Raise(0.f, level, true);
}

void HeatShieldController::Initialize(int newLevel) {
    level = newLevel;
    if (level == 0) {
        // With no capacity, IncreaseHeat reports full heat at once.
        maxHeat = 0;
    } else if (CheckIsRocketSlot()) {
        InitOnRocket();
    } else {
        InitOnDesk();
    }
    LevelTextCanvasHandle();
}

void HeatShieldController::UpdateVisual() {
    const HeatShieldSO& d = Data();
    if (meshFilter) meshFilter->mesh = d.mesh;
    if (meshRenderer) meshRenderer->SetSharedMaterials(d.materials);
    if (CheckIsRocketSlot()) {
        if (burnEffectMrFilter) burnEffectMrFilter->mesh = d.mesh;
        if (highlightMeshFilter) highlightMeshFilter->mesh = d.mesh;
    }
}

void HeatShieldController::InitOnRocket() {
    UpdateVisual();
    maxHeat = Data().maxHeat * GarageLinks::PowerMultiplier(RocketPartType::HeatShield);
    // Takes maxHeatTime as it stands as the full countdown; ResetAlert refills from this copy.
    initialMaxHeatTime = maxHeatTime;
    PlaceAboveNose();
}

void HeatShieldController::PlaceAboveNose() {
    if (!meshFilter) return;
    const Vec3 p = meshFilter->transform()->position();
    // The extent is half the mesh's height, so 2 * h below is the full height. With p.y 4, h 0.5
    // and a parachute half height of 0.3, the parachute goes to y 5.3 and the speed effect to 5.
    const float h = meshFilter->mesh ? meshFilter->mesh->bounds().extents.y : 0.f;
    if (parachute) {
        engine::Transform* t = parachute->transform();
        const float ph = parachute->mesh ? parachute->mesh->bounds().extents.y : 0.f;
        const Vec3 w = t->position();
        t->SetPosition(Vec3(p.x + w.x, p.y + 2 * h + ph, p.z + w.z));
    }
    if (speedParticle) {
        engine::Transform* t = speedParticle->transform();
        const Vec3 w = t->position();
        t->SetPosition(Vec3(p.x + w.x, p.y + 2 * h, p.z + w.z));
    }
}

void HeatShieldController::InitOnDesk() {
    UpdateVisual();
    ReturnSlot();
}

// ---- heat --------------------------------------------------------------------------------

void HeatShieldController::OnBoostHandler(bool isPressing) {
    if (!CheckIsRocketSlot()) return;
    // Once the flight is over, the next boost event stops whichever heat routine still runs.
    if (_isGameFinished) {
        if (increaseRoutine) StopCoroutine(increaseRoutine);
        if (decreaseRoutine) StopCoroutine(decreaseRoutine);
        increaseRoutine = {};
        decreaseRoutine = {};
        return;
    }
    if (isPressing) {
        if (speedParticle) {
            if (isHeatMax)
                speedParticle->Play();
            else
                speedParticle->Stop();
        }
        if (decreaseRoutine) StopCoroutine(decreaseRoutine);
        decreaseRoutine = {};
        // The empty-handle test keeps a repeated press from starting a second routine, which would
        // heat the shield twice as fast.
        if (!increaseRoutine) increaseRoutine = StartCoroutine(IncreaseHeat());
    } else {
        StopHeatParticle();
        if (increaseRoutine) StopCoroutine(increaseRoutine);
        increaseRoutine = {};
        if (!decreaseRoutine) decreaseRoutine = StartCoroutine(DecreaseHeat());
    }
}

// Heat is counted in seconds of boost: a maxHeat of 4 fills in 4 seconds and, at five times the
// rate in DecreaseHeat, drains in 0.8.
engine::Routine HeatShieldController::IncreaseHeat() {
    while (true) {
        currentHeat = std::min(currentHeat + engine::Time::deltaTime(), maxHeat);
        // A shield without heat capacity is always at its maximum.
        heatPercent = maxHeat > 0 ? currentHeat / maxHeat : 1.f;
        // Below a tenth the check is skipped, and with it the alert-off event it would raise on
        // every frame.
        if (heatPercent >= 0.1f) CheckHeatMax();
        EventManager::OnHeatChanged.Raise(heatPercent, level, true);
        ChangeHeadHeatMaterial();
        co_await engine::EndOfFrame{};
    }
}

engine::Routine HeatShieldController::DecreaseHeat() {
    while (true) {
        if (currentHeat > 0) currentHeat -= 5 * engine::Time::deltaTime();
        // Falls back to 0 where IncreaseHeat falls back to 1, so a shield without capacity shows
        // as cold while boost is released.
        heatPercent = maxHeat > 0 ? currentHeat / maxHeat : 0.f;
        CheckHeatMax();
        // Runs after CheckHeatMax, which may have raised the alert, so a cooling frame ends with
        // the alert off and the countdown full.
        ResetAlert();
        EventManager::OnHeatChanged.Raise(heatPercent, level, false);
        ChangeHeadHeatMaterial();
        co_await engine::EndOfFrame{};
    }
}

// Has three outcomes: below the maximum the alert is reset; at the maximum the countdown runs;
// once it is spent the overheat is raised. With a countdown of 2 seconds, after 0.5 at full heat
// the alert carries 1.5 / 2 = 0.75.
void HeatShieldController::CheckHeatMax() {
    if (_isGameFinished) return;
    if (currentHeat < maxHeat) {
        ResetAlert();
        return;
    }
    if (maxHeatTime > 0) {
        maxHeatTime -= engine::Time::deltaTime();
        const float left = initialMaxHeatTime > 0 ? maxHeatTime / initialMaxHeatTime : 0.f;
        EventManager::OnHeatAlert.Raise(true, left);
        isHeatMax = false;
        return;
    }
    // isHeatMax makes this a single event per overheat, though the check runs every frame. The
    // flag drops again only in the countdown above, so ResetAlert has to refill that first.
    if (!isHeatMax) EventManager::OnHeatMax.Raise();
    isHeatMax = true;
}

void HeatShieldController::ResetAlert() {
    EventManager::OnHeatAlert.Raise(false, 0.f);
    maxHeatTime = initialMaxHeatTime;
}

void HeatShieldController::ChangeHeadHeatMaterial() {
    // Heat becomes the alpha, so at half heat the burn layer is set to 0.5.
    burnColor = engine::Color{1, 0, 0.05f, heatPercent};
    if (!burnEffectMR) return;
    for (int i = 0; i < burnEffectMR->materialCount(); ++i)
        burnEffectMR->material(i)->SetColor(burnColor);
}

// ---- other handlers ------------------------------------------------------------------------

void HeatShieldController::ResetIdicator() {
    EventManager::OnHeatReset.Raise();
    StopHeatParticle();
}

void HeatShieldController::StopHeatParticle() {
    if (speedParticle && CheckIsRocketSlot()) speedParticle->Stop();
}

void HeatShieldController::OnEngineHandler(bool isEngineOn) {
    // Only switching off matters here; a starting engine changes nothing in the shield.
    if (isEngineOn) return;
    ResetIdicator();
    StopHeatParticle();
}

void HeatShieldController::OnGameSucceededHandler() {
    // From here CheckHeatMax returns at once, so no countdown or overheat can follow a won flight.
    _isGameFinished = true;
    StopHeatParticle();
}

void HeatShieldController::OnRocketStartLandingHandler(Planet*, RocketController*) {
    _isGameFinished = true;
    StopHeatParticle();
    // Comes after the flag and the particle stop, so the shield is already at rest when it is
    // disabled.
    SetEnabled(false);
}
