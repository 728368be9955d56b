/*
 * Shows a booster's level and switches its flames in answer to game events. Initialize picks the
 * look and, in a rocket slot, the idle and thrust flames; the lift-off and engine events then go
 * through LaunchParticle and StopParticle. Overheating and repair start coroutines that call the
 * same two methods in a stuttering rhythm. The flames must have been picked by UpdateParticle
 * before those methods have anything to play.
 */
#include "game/rocket/BoosterController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

std::function<void(bool)> BoosterController::setBoosterSoundMuted;

// Looks the level up in the part's own data when it has some, else in the shared data. Callers
// reach this only with a level other than 0 when they come through Initialize.
const BoosterSO& BoosterController::Data() const {
    return (moduleDataSo ? *moduleDataSo : ModuleDataSO::Shared()).Booster(level);
}

void BoosterController::OnEnable() {
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&BoosterController::OnFuelEmptyHandler>(this));
    _subscriptions +=
        EventManager::OnHeatMax.Subscribe(Bind<&BoosterController::OnHeatMaxHandler>(this));
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&BoosterController::OnLiftOffHandler>(this));
    _subscriptions +=
        EventManager::OnEngine.Subscribe(Bind<&BoosterController::OnEngineHandler>(this));
    _subscriptions += EventManager::OnEngineRepaired.Subscribe(
        Bind<&BoosterController::OnEngineRepairedHandler>(this));
}

void BoosterController::OnDisable() {
    _subscriptions.Release();
}

void BoosterController::OnDestroy() {
    // The hook is static and outlives this part, so the sound is muted here in case the flame was
    // still on.
    if (setBoosterSoundMuted) setBoosterSoundMuted(true);
}

void BoosterController::Initialize(int newLevel) {
    // Stored first, because Data and UpdateParticle read the level. Level 0 skips the visuals and
    // the flames.
    level = newLevel;
    if (level != 0) {
        if (CheckIsRocketSlot())
            InitOnRocket();
        else
            InitOnDesk();
    }
    LevelTextCanvasHandle();
}

void BoosterController::UpdateVisual() {
    const BoosterSO& d = Data();
    if (meshFilter) meshFilter->mesh = d.mesh;
    if (meshRenderer) meshRenderer->SetSharedMaterials(d.materials);
}

void BoosterController::InitOnRocket() {
    UpdateVisual();
    UpdateParticle();
}

void BoosterController::InitOnDesk() {
    UpdateVisual();
    ReturnSlot();
    StopAllFlames();
}

void BoosterController::StopAllFlames() {
    for (auto* p : preFires)
        if (p) p->Stop(false);
    for (auto* p : postFires)
        if (p) p->Stop(false);
}

void BoosterController::UpdateParticle() {
    StopAllFlames();
    // Levels count from 1 and the lists from 0, so level 1 takes entry 0; level 0 gives -1 and no
    // flame.
    const int i = level - 1;
    // A flame list shorter than the levels (a template not filled in) leaves the flame out
    // rather than read past the list.
    currentPreFire = i >= 0 && i < static_cast<int>(preFires.size()) ? preFires[i] : nullptr;
    currentPostFire = i >= 0 && i < static_cast<int>(postFires.size()) ? postFires[i] : nullptr;
    // Warns when either flame is missing, but stays quiet when both lists are empty, as for a part
    // built without flames.
    if (level != 0 && (!currentPreFire || !currentPostFire) &&
        !(preFires.empty() && postFires.empty()))
        engine::Log::Warn(
            engine::Format("%s: no flame for level %d", gameObject()->Path().c_str(), level));
    if (currentPreFire) currentPreFire->Play(false);
}

void BoosterController::LaunchParticle() {
    // Boosters outside a rocket slot hear the same events; this test keeps them from lighting up
    // or switching the sound.
    if (!CheckIsRocketSlot()) return;
    if (setBoosterSoundMuted) setBoosterSoundMuted(false);
    if (smoke) smoke->Stop(false);
    if (currentPreFire) currentPreFire->Stop(false);
    if (currentPostFire) currentPostFire->Play(false);
}

void BoosterController::StopParticle() {
    if (!CheckIsRocketSlot()) return;
    if (setBoosterSoundMuted) setBoosterSoundMuted(true);
    if (smoke) smoke->Stop(false);
    if (currentPreFire) currentPreFire->Stop(false);
    if (currentPostFire) currentPostFire->Stop(false);
}

void BoosterController::OnLiftOffHandler() {
    LaunchParticle();
}

void BoosterController::OnEngineHandler(bool isEngineStart) {
    if (isEngineStart)
        LaunchParticle();
    else
        StopParticle();
}

// Clears the handles as well as stopping the routines, since the handlers start a new routine only
// when its handle is empty.
void BoosterController::StopPopRoutines() {
    if (popPopStartRotuine) StopCoroutine(popPopStartRotuine);
    if (popPopStopRotuine) StopCoroutine(popPopStopRotuine);
    popPopStartRotuine = {};
    popPopStopRotuine = {};
}

void BoosterController::OnHeatMaxHandler() {
    StopPopRoutines();
    // Must be true before the routine starts, as its loop tests the flag. A repeated event
    // restarts the stutter from its first step.
    isHeatMax = true;
    if (!popPopStopRotuine) popPopStopRotuine = StartCoroutine(PopPopStopParticle());
}

void BoosterController::OnEngineRepairedHandler() {
    // Ends the overheat stutter in two ways: the flag fails its loop test, and the routine itself
    // is stopped next. Otherwise both routines would switch the same flames.
    isHeatMax = false;
    StopPopRoutines();
    if (!popPopStartRotuine) popPopStartRotuine = StartCoroutine(PopPopStartParticle());
}

// On for 0.1, off for 0.1, on for 0.05, off for 0.05 seconds, then on for good: the engine catches
// after about 0.3 seconds.
engine::Routine BoosterController::PopPopStartParticle() {
    LaunchParticle();
    co_await engine::WaitForSeconds{0.1f};
    StopParticle();
    co_await engine::WaitForSeconds{0.1f};
    LaunchParticle();
    co_await engine::WaitForSeconds{0.05f};
    StopParticle();
    co_await engine::WaitForSeconds{0.05f};
    LaunchParticle();
    popPopStartRotuine = {};
}

// Each round takes about 0.6 seconds and repeats until a repair. It ends with the flame off, so
// leaving the loop leaves the thrust flame out.
engine::Routine BoosterController::PopPopStopParticle() {
    while (isHeatMax) {
        StopParticle();
        co_await engine::WaitForSeconds{0.2f};
        LaunchParticle();
        co_await engine::WaitForSeconds{0.2f};
        StopParticle();
        co_await engine::WaitForSeconds{0.1f};
        LaunchParticle();
        co_await engine::WaitForSeconds{0.1f};
        StopParticle();
        co_await engine::NextFrame{};
    }
    popPopStopRotuine = {};
}
