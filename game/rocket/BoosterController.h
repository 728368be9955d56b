#pragma once
// The booster part: its look follows its level; in a rocket slot it also plays its flames (an
// idle flame on the pad, the thrust flame in flight) and stutters them when the engine
// overheats and when it is repaired.
#include <functional>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "game/core/Subscriptions.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/rocket/RocketPart.h"

class BoosterController : public RocketPart {
public:
    BoosterController() { rocketPartType = RocketPartType::Booster; }

    /// Mutes or unmutes the audio manager's booster sound; unset: no sound to switch.
    static std::function<void(bool muted)> setBoosterSoundMuted;

    engine::ParticleSystem* smoke = nullptr;  // may be absent
    engine::ParticleSystem* currentPreFire = nullptr;
    engine::ParticleSystem* currentPostFire = nullptr;
    /// One flame per level (entry level - 1): idle on the pad, and thrust.
    std::vector<engine::ParticleSystem*> preFires;
    std::vector<engine::ParticleSystem*> postFires;
    ModuleDataSO* moduleDataSo = nullptr;  // null: the process's part data
    engine::RoutineHandle popPopStartRotuine;
    engine::RoutineHandle popPopStopRotuine;
    bool isHeatMax = false;

    void Initialize(int level) override;
    void InitOnRocket();
    void InitOnDesk();
    void UpdateVisual();
    void InitFromInspector() { Initialize(level); }

    /// Thrust flame on (rocket slot only): sound on, smoke and idle flame off.
    void LaunchParticle();
    /// Every flame off (rocket slot only), sound muted.
    void StopParticle();
    /// Stops all flames and picks the level's idle and thrust flames; plays the idle one.
    void UpdateParticle();
    /// Stops both stutter routines.
    void StopPopRoutines();

    void OnLiftOffHandler();
    void OnEngineHandler(bool isEngineStart);
    void OnHeatMaxHandler();
    void OnEngineRepairedHandler();
    void OnFuelEmptyHandler() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    const BoosterSO& Data() const;
    engine::Routine PopPopStartParticle();
    engine::Routine PopPopStopParticle();
    void StopAllFlames();
    Orrinth::Core::Subscriptions _subscriptions;
};
