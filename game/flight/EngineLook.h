#pragma once
// How the engine's work reads on screen: a glowing nozzle flame and a smoke trail sized by the
// rocket's thrust, speed streaks that stream past faster and longer with speed, a blue-white
// flame with shock rings while boost is held, and, when the engine overheats, a pulsing red
// glow round the nose, black smoke pouring out, the streaks thinning and a short toast that
// says to release the boost. A touchdown flashes under the rocket. Quads go in two batches
// (additive glows, blended streaks) whose lists are reserved once: a frame allocates nothing.
#include <vector>

#include "engine/BillboardSet.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "game/core/Subscriptions.h"
#include "game/flight/FlightLookData.h"

namespace engine {
class ParticleSystem;
}
class Planet;
class RocketController;

class EngineLook : public engine::Component {
public:
    /// The overheat toast's text.
    static constexpr const char* kOverheatText = "flight.overheat";  // string id

    FlightLookData::Engine look;
    FlightLookData::Landing landing;

    /// The rocket's thrust this frame: its speed over the planet's base speed (0 on the pad).
    float thrust() const { return _thrust; }
    /// Streaks drawn this frame.
    int streaksShown() const { return _streaksShown; }
    const engine::BillboardSet* glows() const { return _glows; }
    const engine::BillboardSet* streaks() const { return _streaks; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnRocketSpawnedHandler(RocketController* rc);
    void OnLiftOffHandler();
    void OnBoostHandler(bool on);
    void OnHeatMaxHandler();
    void OnEngineRepairedHandler();
    void OnFuelEmptyHandler();
    void OnRocketStartLandingHandler(Planet* planet, RocketController* rc);
    void OnLiftOffParticleHandler();

private:
    struct Smoke {
        engine::ParticleSystem* system = nullptr;
        float rate = 0, size = 0;
        engine::Color color;
    };
    void Glow(engine::Vec3 at, float size, engine::Color color);

    RocketController* _rc = nullptr;
    engine::BillboardSet* _glows = nullptr;
    engine::BillboardSet* _streaks = nullptr;
    Smoke _smoke;
    std::vector<engine::Vec3> _streakOffsets;
    float _thrust = 0, _boostBlend = 0, _heatBlend = 0, _clock = 0, _flash = -1;
    int _streaksShown = 0;
    bool _lifted = false, _boost = false, _overheat = false, _toastShown = false;
    bool _fuelEmpty = false, _landing = false;
    engine::Vec3 _flashAt{0};
    Orrinth::Core::Subscriptions _subscriptions;
};
