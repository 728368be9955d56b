#pragma once
// A particle emitter with a small deterministic CPU simulation that the renderer draws from
// particles(). Each Update steps it by the scaled frame time x main.simulationSpeed:
// live particles age, fall with gravityModifier x 9.81 along world -Y and move; then, while
// emitting, emission.rateOverTime particles per second are born (fractions carry over, so 10
// per second for one second gives exactly 10). Particles start at the object (within
// shape.radius), moving at startSpeed inside a cone of shape.angle degrees around the
// object's local +Z axis. Local simulation space keeps positions in the object's space (they
// move with it); World space stores world positions (a trail left behind). The same seed
// gives the same particles.
//
// Play-on-awake waits for the first Update after the emitter is enabled, so a builder can set
// the emitter up (or call Play/Stop itself, which cancels it) right after adding it.
// Play/Stop/Pause/Clear act on child emitters too unless told otherwise. Stop ends emission
// and lets live particles finish (isPlaying turns false at once); Pause freezes everything.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class SimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

/// One live particle, in the emitter's simulation space.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;       // seconds of emission per cycle
        bool loop = true;         // cycles repeat; otherwise emission ends after duration
        float startLifetime = 5;  // seconds
        float startSpeed = 5;     // units per second
        float startSize = 1;
        Color startColor = Color::White();
        float gravityModifier = 0;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        bool playOnAwake = true;  // plays at the first update after each enable
        int maxParticles = 1000;  // births beyond this are dropped
        float simulationSpeed = 1;
    } main;
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second
    } emission;
    struct ShapeModule {
        float angle = 25;  // cone half-angle in degrees around local +Z
        float radius = 0;  // birth disc radius in the local XY plane
    } shape;
    struct TrailsModule {
        bool enabled = false;  // the renderer draws a ribbon behind each particle
    } trails;
    /// Seed of the emitter's own generator (re-seeded by a Play from stopped).
    uint32_t randomSeed = 1;

    /// Starts (or resumes after Pause) emitting.
    void Play(bool withChildren = true);
    /// Stops emitting; StopEmittingAndClear also removes live particles.
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Freezes emission and particles until Play.
    void Pause(bool withChildren = true);
    /// Removes all live particles.
    void Clear(bool withChildren = true);
    /// Spawns `count` particles at once (also when not playing).
    void Emit(int count);
    /// Advances the simulation by `dt` seconds (Update does this each frame).
    void Simulate(float dt);

    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    bool isStopped() const { return _state == State::Stopped; }
    /// Playing and still within its emission time.
    bool isEmitting() const { return _state == State::Playing && _emitting; }
    /// Playing, or live particles remain.
    bool IsAlive() const { return _state != State::Stopped || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    /// Seconds into the current cycle.
    float time() const { return static_cast<float>(_time); }
    /// Particles born since the component was made.
    long long totalEmitted() const { return _totalEmitted; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class Fn>
    void ForTree(bool withChildren, Fn&& fn);
    void EmitOne();
    float Next01();

    State _state = State::Stopped;
    bool _emitting = false;
    bool _autoPlayPending = false;
    double _time = 0;
    double _accumulator = 0;
    uint32_t _rng = 1;
    long long _totalEmitted = 0;
    std::vector<Particle> _particles;
};

}  // namespace engine
