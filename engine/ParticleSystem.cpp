/*
 * Runs an emitter as a small state machine: Play, Stop and Pause set the state, and Update passes
 * scaled frame time to Simulate, which moves particles, removes expired ones and then emits new
 * ones through EmitOne. Births draw from one generator in a fixed order, so adding or removing a
 * draw changes what a seed produces. _emitting is separate from the state: a one-shot emitter
 * stays Playing after its emission ends, until its last particle dies.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // Only a start from Stopped rewinds the clock and generator; a resume after Pause carries
        // on. A seed of 0 becomes 1, because xorshift never leaves 0.
        if (p._state == State::Stopped) {
            p._rng = p.randomSeed ? p.randomSeed : 1;
            p._time = 0;
            p._accumulator = 0;
        }
        p._state = State::Playing;
        p._emitting = true;
        p._autoPlayPending = false;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
        p._state = State::Stopped;
        p._emitting = false;
        p._autoPlayPending = false;
        p._accumulator = 0;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p._particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        p._autoPlayPending = false;
        if (p._state == State::Playing) p._state = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p._particles.clear(); });
}

float ParticleSystem::Next01() {
    // xorshift32: small, fast and the same on every platform.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(_particles.size()) >= std::max(main.maxParticles, 0)) return;
    float cosMax = std::cos(std::clamp(shape.angle, 0.f, 180.f) * kDeg2Rad);
    // Picking the cosine evenly, not the angle, spreads directions evenly over the cone. At 60
    // degrees cosMax is 0.5, so a draw of 0.5 gives cosT 0.75.
    float cosT = LerpUnclamped(1.f, cosMax, Next01());
    float sinT = std::sqrt(std::max(0.f, 1 - cosT * cosT));
    float phi = Next01() * 6.2831853f;
    Vec3 dir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    // The square root spreads births evenly over the disc's area instead of crowding the centre.
    float r = shape.radius > 0 ? shape.radius * std::sqrt(Next01()) : 0.f;
    float psi = Next01() * 6.2831853f;
    Vec3 pos(r * std::cos(psi), r * std::sin(psi), 0);
    Particle p;
    p.velocity = dir * main.startSpeed;
    p.position = pos;
    if (main.simulationSpace == SimulationSpace::World) {
        const Transform* t = transform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->rotation() * p.velocity;
    }
    p.lifetime = main.startLifetime > 0 ? main.startLifetime : 0.f;
    p.size = main.startSize;
    p.color = main.startColor;
    _particles.push_back(p);
    ++_totalEmitted;
}

void ParticleSystem::Simulate(float dt) {
    // The negated test also rejects NaN.
    if (!(dt > 0) || _state == State::Paused) return;
    if (_state == State::Stopped && _particles.empty()) return;  // nothing to move or emit
    Vec3 gravity(0, -9.81f * main.gravityModifier, 0);
    // Local particles keep their velocity in the object's space, so world-down gravity is turned
    // into it.
    if (main.simulationSpace == SimulationSpace::Local)
        gravity = glm::inverse(transform()->rotation()) * gravity;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    // A stopped emitter gets this far while old particles finish, but neither emits nor advances
    // its clock.
    if (_state != State::Playing) return;
    if (_emitting && emission.enabled && emission.rateOverTime > 0) {
        double span = static_cast<double>(dt);
        // A one-shot emitter counts only the part of the step before its end: at 4.9 of 5 seconds,
        // a step of 0.25 emits for 0.1.
        if (!main.loop)
            span = std::min(static_cast<double>(dt),
                            std::max(0.0, static_cast<double>(main.duration) - _time));
        _accumulator += static_cast<double>(emission.rateOverTime) * span;
        // A little slack so a rate that divides the frame rate evenly does not lose a particle
        // to rounding.
        auto births = static_cast<long long>(std::floor(_accumulator + 1e-6));
        // At rate 10 with steps of 0.25, 2.5 gives 2 births and keeps 0.5, then 3.0 gives 3. The
        // clamp stops the slack from leaving a negative remainder.
        _accumulator = std::max(0.0, _accumulator - static_cast<double>(births));
        for (long long i = 0; i < births; ++i) EmitOne();
    }
    _time += static_cast<double>(dt);
    if (main.duration > 0 && _time >= static_cast<double>(main.duration)) {
        if (main.loop)
            _time = std::fmod(_time, static_cast<double>(main.duration));
        else
            _emitting = false;
    }
    if (!_emitting && _particles.empty()) _state = State::Stopped;
}

void ParticleSystem::OnEnable() {
    _autoPlayPending = true;
}

void ParticleSystem::OnDisable() {
    Stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    if (_autoPlayPending) {
        _autoPlayPending = false;
        if (main.playOnAwake) Play(false);
    }
    // A negative speed becomes 0, and Simulate then returns at once.
    Simulate(Time::deltaTime() * std::max(main.simulationSpeed, 0.f));
}

}  // namespace engine
