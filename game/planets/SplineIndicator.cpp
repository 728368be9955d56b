/*
 * Bends a spline arrow toward the chosen flight angle and animates it. An angle event moves
 * control points 3 and 2 through two coroutines, then asks for a pulse: clip ranges on two mesh
 * channels are tweened while a third coroutine steps a highlight through the material slots. Awake
 * has to find the spline, mesh and renderer first, since the handlers work on those pointers. A
 * new angle replaces a reshape under way, but isPulseStarted keeps a running pulse from being
 * started again.
 */
#include "game/planets/SplineIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"

using engine::Space;
using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

// Seconds each pulse sweep lasts and the real-time pause between the two sweeps.
constexpr float kSweepSeconds = 0.3f;
constexpr float kSweepPause = 0.6f;

}  // namespace

void SplineIndicator::Awake() {
    if (!spline) spline = GetComponent<engine::Spline>();
    if (!splineMesh) splineMesh = GetComponent<engine::SplineMesh>();
    if (!mr) mr = GetComponent<engine::MeshRenderer>();
    // Only reported here; OnRocketAngleChangedHandler makes the same test and returns, so points 2
    // and 3 are not touched on a shorter spline.
    if (!spline || spline->pointCount() < 4)
        engine::Log::Error("launch arrow needs a spline of at least four points");
    if (mr) {
        // Remembers the resting colours that ApplyOverrides puts back. Slots the renderer lacks
        // get white, so all five entries hold a value.
        for (int i = 0; i < 5; ++i)
            _defaultColors[static_cast<size_t>(i)] =
                i < mr->materialCount() ? mr->material(i)->color() : engine::Color::White();
    }
    if (splineMesh) splineMesh->Rebuild(true);
}

void SplineIndicator::OnEnable() {
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&SplineIndicator::OnLiftOffHandler>(this));
    _subscriptions += EventManager::OnRocketAngleChanged.Subscribe(
        Bind<&SplineIndicator::OnRocketAngleChangedHandler>(this));
}

void SplineIndicator::OnDisable() {
    _subscriptions.Release();
    for (auto& t : _pulseTweens)
        if (t) t->Kill();
}

void SplineIndicator::OnLiftOffHandler() {
    gameObject()->SetActive(false);
}

Vec3 SplineIndicator::ArcPoint(float angle) const {
    const float a = angle * engine::kDeg2Rad;
    return Vec3(std::clamp(std::sin(a) * 11.4f, -7.f, 7.f),
                std::clamp(std::cos(a) * 11.4f, 8.5f, 11.4f), 0) +
           transform()->position();
}

void SplineIndicator::OnRocketAngleChangedHandler(int, int, int angle) {
    if (!spline || spline->pointCount() < 4) return;
    const Vec3 tip = ArcPoint(static_cast<float>(angle));
    // A newer angle takes over from a reshape still under way.
    if (_lerp3) StopCoroutine(_lerp3);
    if (_lerp2) StopCoroutine(_lerp2);
    _lerp3 = StartCoroutine(LerpPoint(3, tip, 5));
    // Point 2 aims for 0.3 of the tip's x and keeps its own y and z, so the shaft bends less than
    // the tip: a tip at x 5.7 gives 1.71.
    const Vec3 p2 = spline->GetPointPosition(2, Space::World);
    _lerp2 = StartCoroutine(LerpPoint(2, Vec3(0.3f * tip.x, p2.y, p2.z), 5));
    StartPulse();
}

// Moves one point in a straight line from where it is now, in about 1 / speed seconds; speed 5
// takes 0.2. Starting from the current position lets a replaced reshape go on without a jump.
engine::Routine SplineIndicator::LerpPoint(int index, Vec3 end, float speed) {
    // Run in the arrow's own space (the same as the world's while the arrow stands still), so an
    // arrow moved mid-way carries its whole curve along.
    const Vec3 start = spline->GetPointPosition(index, Space::Local);
    const Vec3 target = transform()->InverseTransformPoint(end);
    float progress = 0;
    while (progress < 1) {
        // Capped at 1 so that a long frame lands on the target and not past it.
        progress = std::min(1.f, progress + engine::Time::deltaTime() * speed);
        spline->SetPointPosition(index, start + (target - start) * progress, Space::Local);
        co_await engine::NextFrame{};
    }
}

void SplineIndicator::StartPulse() {
    if (isPulseStarted) return;
    // Set before the channels start, because PulseChannel clears the flag when there is no mesh;
    // set afterwards, it would block later pulses.
    isPulseStarted = true;
    // Highlight uses this flag up after its first pass, which is what gives it a second one.
    isPlaying = true;
    PulseChannel(kPulseChannelA, kSweepSeconds, 1);
    PulseChannel(kPulseChannelB, kSweepSeconds, 1);
    if (_highlight) StopCoroutine(_highlight);
    _highlight = StartCoroutine(Highlight());
}

// The clip end runs to 1 and the clip start follows half a duration later, so the part between
// them seems to travel. With 0.3 the start sets off at 0.15 and arrives at 0.45 seconds. Sweep 1
// then schedules sweep 2, and sweep 2 frees isPulseStarted.
void SplineIndicator::PulseChannel(int channel, float duration, int sweep) {
    if (!splineMesh) {
        isPulseStarted = false;
        return;
    }
    engine::SplineMesh* mesh = splineMesh;
    // Two handles per channel: A uses slots 0 and 1, B uses 2 and 3.
    const size_t slot = channel == kPulseChannelA ? 0 : 2;
    _pulseTweens[slot] =
        engine::Tweens::To<float>([mesh, channel] { return mesh->GetClipEnd(channel); },
                                  [mesh, channel](float v) {
                                      mesh->SetClipRange(channel, mesh->GetClipStart(channel), v);
                                  },
                                  1.f, duration)
            ->SetLink(this);
    engine::Ref<SplineIndicator> self(this);
    _pulseTweens[slot + 1] =
        engine::Tweens::To<float>(
            [mesh, channel] { return mesh->GetClipStart(channel); },
            [mesh, channel](float v) { mesh->SetClipRange(channel, v, mesh->GetClipEnd(channel)); },
            1.f, duration)
            ->SetDelay(duration * 0.5f)
            ->OnComplete([self, mesh, channel, duration, sweep] {
                if (!self) return;
                // Puts both ends back at 0, so nothing stays lit and the next sweep starts from
                // the base.
                mesh->SetClipRange(channel, 0, 0);
                if (sweep == 1) {
                    engine::Tweens::DelayedCall(
                        kSweepPause,
                        [self, channel, duration] {
                            if (self) self->PulseChannel(channel, duration, 2);
                        },
                        /*ignoreTimeScale=*/true)
                        ->SetLink(self.get());
                } else {
                    self->isPulseStarted = false;
                }
            })
            ->SetLink(this);
}

void SplineIndicator::ClearOverrides() {
    for (PropertyOverride& p : prop) p.Clear();
    ApplyOverrides();
}

void SplineIndicator::ApplyOverrides() {
    if (!mr) return;
    // Writes inactive slots too, which is how a cleared slot gets its resting colour back.
    for (int i = 0; i < 5 && i < mr->materialCount(); ++i) {
        const PropertyOverride& p = prop[static_cast<size_t>(i)];
        mr->material(i)->SetColor(engine::Material::kBaseColor,
                                  p.active ? p.baseColor : _defaultColors[static_cast<size_t>(i)]);
    }
}

engine::Routine SplineIndicator::Highlight() {
    for (;;) {
        ClearOverrides();
        prop = {};
        // Clearing every slot before setting slot i leaves just one lit. With the default delays a
        // pass takes 5 * 0.08 + 0.15 = 0.55 seconds.
        for (size_t i = 0; i < prop.size(); ++i) {
            for (PropertyOverride& p : prop) p.Clear();
            prop[i].SetColor(kHighlight);
            ApplyOverrides();
            co_await engine::WaitForSeconds{eachDelay};
        }
        ClearOverrides();
        co_await engine::WaitForSeconds{loopDelay};
        if (!isPlaying) break;
        isPlaying = false;
    }
}
