#include "game/economy/RewardBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"

namespace {

// Fall of the flakes, in reference pixels per second squared: they rise, tip over and drop.
constexpr float kBurstGravity = -490.f;
// Air drag of the flakes, per second.
constexpr float kBurstDrag = 4.5f;
// The share of the burst after which the flakes fade out.
constexpr float kBurstFadeFrom = 0.55f;

// The confetti colours of a claim, and the golds of a new best.
constexpr engine::Color kBurstClaimColours[] = {{1.f, 0.82f, 0.2f, 1}, {0.28f, 0.78f, 0.36f, 1},
                                                {0.25f, 0.6f, 1.f, 1}, {1.f, 0.42f, 0.5f, 1},
                                                {0.72f, 0.5f, 1.f, 1}, {1.f, 1.f, 1.f, 1}};
constexpr engine::Color kBurstBestColours[] = {
    {1.f, 0.84f, 0.18f, 1}, {1.f, 0.65f, 0.1f, 1}, {1.f, 0.95f, 0.6f, 1}, {1.f, 1.f, 1.f, 1}};

// A fixed, even spread with a little jitter from a tiny hash, so every burst looks alike and
// no random generator is touched.
float BurstHash01(int i, int salt) {
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.f;
}

}  // namespace

void RewardBurst::Play(engine::Vec2 screenPos, Kind kind) {
    ++s_raised;
    RewardBurst* burst = s_instance ? s_instance : Create();
    if (!burst) return;
    burst->Begin(screenPos, kind);
    AudioManager* audio = AudioManager::Instance;
    if (audio && !audio->SoundOn()) return;
    // Every sound is held while an advertisement plays; a claim it paid for chimes after it.
    if (audio && audio->adsVideoVolMultiplier <= 0) {
        burst->_chimeWaits = true;
        return;
    }
    burst->Chime();
}

void RewardBurst::Chime() {
    _chimeWaits = false;
    ++s_chimes;
    if (_source) _source->PlayOneShot("claim", kChimeVolume);
}

void RewardBurst::OnAnyAdVideoStoppedHandler() {
    // Only while the burst it belongs to still runs.
    if (_chimeWaits && _running) Chime();
    _chimeWaits = false;
}

void RewardBurst::OnEnable() {
    _subscriptions += AdsManager::OnAnyAdVideoStopped.Subscribe(
        Orrinth::Core::Bind<&RewardBurst::OnAnyAdVideoStoppedHandler>(this));
}

void RewardBurst::OnDisable() {
    _subscriptions.Release();
}

RewardBurst* RewardBurst::Create() {
    engine::GameObject* go = engine::NewObject("RewardBurst");
    engine::DontDestroyOnLoad(go);
    auto* burst = go->AddComponent<RewardBurst>();
    s_instance = burst;
    burst->_canvas = go->AddComponent<engine::Canvas>();
    burst->_canvas->sortingOrder = kCanvasOrder;
    burst->_source = go->AddComponent<engine::AudioSource>();
    for (int i = 0; i < kFlakes; ++i) {
        engine::GameObject* flake = engine::NewObject("Flake", go->transform());
        auto* rt = flake->AddComponent<engine::RectTransform>();
        auto* image = flake->AddComponent<engine::Image>();
        image->raycastTarget = false;
        // Even angles over the upper three quarters of a circle, each nudged a little.
        const float a = (-45.f + 270.f * (static_cast<float>(i) + BurstHash01(i, 1)) / kFlakes) *
                        engine::kDeg2Rad;
        // Air drag ends a throw at speed / drag: the fastest flakes stop near kReach, the
        // slowest at a third of it, so the burst fills a disc rather than a ring.
        const float speed = kReach * kBurstDrag * (0.3f + 0.7f * BurstHash01(i, 2));
        Flake& m = burst->_motion[static_cast<size_t>(i)];
        m.velocity = engine::Vec2(std::cos(a), std::sin(a)) * speed;
        m.spin = (BurstHash01(i, 3) - 0.5f) * 1400.f;
        m.size = 30.f + 22.f * BurstHash01(i, 4);
        rt->SetSizeDelta(engine::Vec2(m.size, m.size * 0.55f));
        burst->_flakes[static_cast<size_t>(i)] = image;
        flake->SetActive(false);
    }
    return burst;
}

void RewardBurst::Begin(engine::Vec2 screenPos, Kind kind) {
    // The burst spreads about kReach reference pixels around the origin; keep that inside.
    const float scale = _canvas ? _canvas->scaleFactor() : 1.f;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Below, the fall of the flakes adds to their reach.
    const float drop = -0.5f * kBurstGravity * kSeconds * kSeconds;
    const float margin = std::min(kReach * scale, 0.45f * std::min(w, h));
    const float below = std::min((kReach + drop) * scale, 0.45f * h);
    _origin = engine::Vec2(std::clamp(screenPos.x, margin, std::max(margin, w - margin)),
                           std::clamp(screenPos.y, below, std::max(below, h - margin)));
    if (!std::isfinite(_origin.x) || !std::isfinite(_origin.y)) _origin = {w / 2, h / 2};
    _kind = kind;
    _t = 0;
    _running = true;
    const bool best = kind == Kind::NewBest;
    for (size_t i = 0; i < _flakes.size(); ++i) {
        engine::Image* flake = _flakes[i];
        if (!flake) continue;
        flake->color = best ? kBurstBestColours[i % std::size(kBurstBestColours)]
                            : kBurstClaimColours[i % std::size(kBurstClaimColours)];
        flake->gameObject()->SetActive(true);
    }
    Place(0);
}

void RewardBurst::Place(float t) {
    const float scale = _canvas ? _canvas->scaleFactor() : 1.f;
    const float k = t / kSeconds;
    const float alpha = k <= kBurstFadeFrom
                            ? 1.f
                            : std::max(0.f, 1.f - (k - kBurstFadeFrom) / (1.f - kBurstFadeFrom));
    // Air drag slows the throw: distance = v (1 - e^-dt) / d.
    const float travel = (1.f - std::exp(-kBurstDrag * t)) / kBurstDrag;
    for (size_t i = 0; i < _flakes.size(); ++i) {
        engine::Image* flake = _flakes[i];
        if (!flake) continue;
        const Flake& m = _motion[i];
        const engine::Vec2 offset =
            m.velocity * travel + engine::Vec2(0, 0.5f * kBurstGravity * t * t);
        engine::Transform* tr = flake->transform();
        tr->SetPosition(
            engine::Vec3(_origin.x + offset.x * scale, _origin.y + offset.y * scale, 0));
        tr->SetLocalEulerAngles(engine::Vec3(0, 0, m.spin * t));
        flake->color.a = alpha;
    }
}

void RewardBurst::Update() {
    if (!_running) return;
    // Real time: a claim can land while the game's clock is held.
    _t += engine::Time::unscaledDeltaTime();
    if (_t >= kSeconds) {
        _running = false;
        _chimeWaits = false;
        for (engine::Image* flake : _flakes)
            if (flake) flake->gameObject()->SetActive(false);
        return;
    }
    Place(_t);
}

void RewardBurst::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}
