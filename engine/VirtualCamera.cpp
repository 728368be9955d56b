/*
 * Computes the pose a shot asks for and keeps the process-wide list of enabled cameras that
 * Highest searches. UpdateState settles the position first, because the look-at direction is
 * measured from it, and stores the plain pose in the transform before adding noise. The next
 * update starts from that transform, so shake never builds up in the damping.
 */
#include "engine/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& EnabledVirtualCameras() {
    static std::vector<VirtualCamera*> cams;
    return cams;
}

uint32_t Hash(int32_t i, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ (seed * 0x85EBCA77u + 0x165667B1u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// One-dimensional gradient noise: a random slope at every whole number, blended with a quintic
// fade, so the value is smooth, 0 at whole numbers and within about -1..1.
float Gradient1D(float x, uint32_t seed) {
    const float fl = std::floor(x);
    const int32_t i = static_cast<int32_t>(fl);
    const float f = x - fl;
    auto slope = [seed](int32_t k) {
        // Maps the low 16 bits, 0..65535, onto -1..1.
        return static_cast<float>(Hash(k, seed) & 0xFFFFu) / 32767.5f - 1.f;
    };
    const float a = slope(i) * f;
    const float b = slope(i + 1) * (f - 1.f);
    const float u = f * f * f * (f * (f * 6.f - 15.f) + 10.f);
    // Doubling restores the full range: slopes 1 and -1 at f = 0.5 give a = b = 0.5, hence 1.
    return 2.f * (a + (b - a) * u);
}

float Channel(float t, uint32_t seed, int channel) {
    const uint32_t s = seed * 7919u + static_cast<uint32_t>(channel) * 104729u;
    // Shifts each channel along the noise, so that their zeros at whole numbers do not all fall at
    // the same moment.
    const float offset = 17.31f * static_cast<float>(channel);
    const float v =
        0.7f * Gradient1D(t + offset, s) + 0.3f * Gradient1D(2.37f * t + offset, s ^ 0xA5A5A5A5u);
    return std::clamp(v, -1.f, 1.f);
}

Transform* TransformOf(const Ref<GameObject>& r) {
    GameObject* go = r.get();
    return go ? go->transform() : nullptr;
}
}  // namespace

void VirtualCamera::SetFollow(Transform* target) {
    _follow = target ? target->gameObject() : nullptr;
    _snapFollow = true;
}

Transform* VirtualCamera::follow() const {
    return TransformOf(_follow);
}

void VirtualCamera::SetLookAt(Transform* target) {
    _lookAt = target ? target->gameObject() : nullptr;
}

Transform* VirtualCamera::lookAt() const {
    return TransformOf(_lookAt);
}

void VirtualCamera::NoiseSample(float noiseTime, uint32_t seed, Vec3& position, Vec3& rotation) {
    for (int k = 0; k < 3; ++k) {
        position[k] = Channel(noiseTime, seed, k);
        rotation[k] = Channel(noiseTime, seed, k + 3);
    }
}

VirtualCamera::State VirtualCamera::UpdateState(float dt) {
    // The negated test turns a NaN into 0 as well as a negative step.
    if (!(dt >= 0)) dt = 0;
    Transform* t = transform();
    Vec3 pos = t->position();
    Quat rot = t->rotation();
    if (Transform* f = follow()) {
        const Vec3 desired = f->position() + body.followOffset;
        if (body.damping > 0 && !_snapFollow) {
            // Closes 99% of the gap in `damping` seconds whatever the frame rate.
            const float k = 1.f - std::exp(-4.60517f * dt / body.damping);
            // With damping 1 and dt 0.5, k is 0.9; two such steps leave 0.1 * 0.1 = 1% of the gap,
            // the same as one step of a full second.
            pos += (desired - pos) * k;
        } else {
            pos = desired;
        }
        // Cleared only after a follow step, so a pending jump waits until there is a target.
        _snapFollow = false;
    }
    if (Transform* l = lookAt()) {
        const Vec3 dir = l->position() + aim.trackedObjectOffset - pos;
        // A target at the camera's own position gives no direction, so the old rotation stays.
        if (glm::length(dir) > 1e-6f) rot = LookRotation(dir, Vec3(0, 1, 0));
    }
    t->SetPosition(pos);
    t->SetRotation(rot);

    // Summed step by step, so a changed frequency alters the speed from now on without a jump in
    // the noise.
    _noiseTime += dt * noise.frequencyGain * noise.frequency;
    Vec3 np(0), nr(0);
    if (noise.amplitudeGain != 0) {
        NoiseSample(_noiseTime, noise.seed, np, nr);
        np *= noise.positionAmplitude * noise.amplitudeGain;
        nr *= noise.rotationAmplitude * noise.amplitudeGain;
    }
    // The offset is turned by the rotation before shake, so its x, y and z are the camera's own
    // axes.
    _state.position = pos + rot * np;
    _state.rotation = noise.amplitudeGain != 0 ? glm::normalize(rot * Euler(nr)) : rot;
    _state.fieldOfView = lens.fieldOfView;
    return _state;
}

const std::vector<VirtualCamera*>& VirtualCamera::allCameras() {
    return EnabledVirtualCameras();
}

VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    // The list is in enabling order, so priorities 10, 20, 20 yield the third camera.
    for (VirtualCamera* c : EnabledVirtualCameras())
        if (!best || c->priority >= best->priority) best = c;
    return best;
}

void VirtualCamera::OnEnable() {
    auto& cams = EnabledVirtualCameras();
    // Prevents a double entry and moves a camera enabled again to the back, where it wins ties.
    std::erase(cams, this);
    cams.push_back(this);
    _snapFollow = true;
}

void VirtualCamera::OnDisable() {
    // The list holds raw pointers, so a camera has to leave it before it is destroyed.
    std::erase(EnabledVirtualCameras(), this);
}

}  // namespace engine
