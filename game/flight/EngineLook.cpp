/*
 * Draws flames, nose glow, smoke, streaks and the touchdown flash afresh each frame. Event
 * handlers mostly just set flags; LateUpdate turns those and the rocket's speed into a thrust and
 * two smoothed blends, then builds the quads from them. Awake must have made both billboard sets
 * before Start sizes the streak list, and look must be filled in by then because the streak count
 * is read only there.
 */
#include "game/flight/EngineLook.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"
#include "game/flight/RocketController.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/HeatShieldController.h"

using engine::Color;
using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

// A flame takes two glows, or four under boost, so eleven boosted flames plus the nose and the two
// flash quads come to 47.
constexpr int kMaxGlows = 48;

// Streaks fill a box round the rocket: this wide, this tall and this deep (camera side first).
constexpr float kStreakHalfWidth = 9, kStreakHalfHeight = 14, kStreakNear = -3, kStreakFar = 12;

// Flooring keeps the result from 0 up to 1 for negative input too: -0.25 gives 0.75.
float EngineFrac(float x) {
    return x - std::floor(x);
}

}  // namespace

void EngineLook::Awake() {
    engine::GameObject* glows = engine::NewObject("EngineGlow", transform());
    _glows = glows->AddComponent<engine::BillboardSet>();
    _glows->additive = true;
    _glows->Reserve(kMaxGlows);
    engine::GameObject* streaks = engine::NewObject("SpeedStreaks", transform());
    _streaks = streaks->AddComponent<engine::BillboardSet>();
}

void EngineLook::Start() {
    // The clamp comes before the casts to size_t, where a negative count would turn into an
    // enormous one.
    const int n = std::clamp(look.streaks, 0, 400);
    _streaks->Reserve(static_cast<size_t>(n));
    _streakOffsets.resize(static_cast<size_t>(n));
    // Spread evenly with a golden-ratio walk, so any first k streaks cover the box.
    for (int i = 0; i < n; ++i) {
        // For i = 0 the three fractions are 0.31, 0.12 and 0.77, which place the streak at x =
        // -3.42, y = -10.64 and z = 8.55.
        const float a = EngineFrac(0.618034f * static_cast<float>(i) + 0.31f);
        const float b = EngineFrac(0.754878f * static_cast<float>(i) + 0.12f);
        const float c = EngineFrac(0.569840f * static_cast<float>(i) + 0.77f);
        _streakOffsets[static_cast<size_t>(i)] =
            Vec3((a * 2 - 1) * kStreakHalfWidth, (b * 2 - 1) * kStreakHalfHeight,
                 kStreakNear + c * (kStreakFar - kStreakNear));
    }
}

void EngineLook::OnEnable() {
    _subscriptions +=
        EventManager::OnRocketSpawned.Subscribe(Bind<&EngineLook::OnRocketSpawnedHandler>(this));
    _subscriptions += EventManager::OnLiftOff.Subscribe(Bind<&EngineLook::OnLiftOffHandler>(this));
    _subscriptions += EventManager::OnBoost.Subscribe(Bind<&EngineLook::OnBoostHandler>(this));
    _subscriptions += EventManager::OnHeatMax.Subscribe(Bind<&EngineLook::OnHeatMaxHandler>(this));
    _subscriptions +=
        EventManager::OnEngineRepaired.Subscribe(Bind<&EngineLook::OnEngineRepairedHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&EngineLook::OnFuelEmptyHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&EngineLook::OnRocketStartLandingHandler>(this));
    _subscriptions += EventManager::OnLiftOffParticle.Subscribe(
        Bind<&EngineLook::OnLiftOffParticleHandler>(this));
}

void EngineLook::OnDisable() {
    _subscriptions.Release();
}

void EngineLook::OnRocketSpawnedHandler(RocketController* rc) {
    _rc = rc;
    // Cleared before the checks, so a null rocket or one without a Trail leaves no pointer to the
    // previous rocket's particle system.
    _smoke = {};
    if (!rc) return;
    engine::Transform* trail = rc->transform()->Find("Trail");
    auto* ps = trail ? trail->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
    // The trail's own rate, size and colour are kept as a baseline. LateUpdate overwrites the live
    // values every frame, so scaling those instead would compound.
    if (ps) _smoke = {ps, ps->emission.rateOverTime, ps->main.startSize, ps->main.startColor};
}

void EngineLook::OnLiftOffHandler() {
    _lifted = true;
}
void EngineLook::OnBoostHandler(bool on) {
    _boost = on;
}

void EngineLook::OnHeatMaxHandler() {
    _overheat = true;
    // Repeated heat events show one toast per overheat; the engine's repair arms it again.
    if (_toastShown) return;
    _toastShown = true;
    EventManager::OnMessageSent.Raise(Strings::Get(kOverheatText), engine::Vec2(0, look.toastY),
                                      look.toastSeconds);
}

void EngineLook::OnEngineRepairedHandler() {
    _overheat = false;
    _toastShown = false;
}

void EngineLook::OnFuelEmptyHandler() {
    _fuelEmpty = true;
}
void EngineLook::OnRocketStartLandingHandler(Planet*, RocketController*) {
    _landing = true;
}

void EngineLook::OnLiftOffParticleHandler() {
    // The lander raises the burst again at touchdown: that one flashes.
    if (!_landing || !_rc) return;
    // Zero starts the flash clock and a negative value means no flash. The position is copied, so
    // the flash stays where the rocket touched down.
    _flash = 0;
    _flashAt = _rc->transform()->position();
}

void EngineLook::Glow(Vec3 at, float size, Color color) {
    // Glows beyond the cap are dropped, which keeps the list within its reserved size. Flames are
    // added first, so the nose and the flash are the first to go missing.
    if (_glows->quads.size() >= static_cast<size_t>(kMaxGlows)) return;
    _glows->quads.push_back({at, size, color, Vec3(0)});
}

// Thrust and blends are updated first because every later block reads them. The flash is handled
// last and does not depend on power, so it can play after landing.
void EngineLook::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    _clock += dt;
    // Emptied before the rocket check, so losing the rocket leaves none of the last frame's quads
    // on screen.
    _glows->quads.clear();
    _streaks->quads.clear();
    _streaksShown = 0;
    if (!_rc) return;
    const bool powered = _lifted && !_fuelEmpty && !_landing;
    const float base = _rc->_baseSpeed > 0 ? _rc->_baseSpeed : 1.f;
    // Landing holds thrust at 0.4, which keeps the nozzle glows alive, while smoke updates and
    // streaks stop because they also need powered.
    _thrust = powered ? std::max(0.f, _rc->currentSpeed / base) : (_landing ? 0.4f : 0.f);
    // An exponential step makes the easing independent of frame rate: 1/60 s covers about 9.5% of
    // the gap, and two half-length frames cover the same.
    const float ease = 1 - std::exp(-6 * dt);
    // Overheating fades the boost look without clearing _boost, so it returns after a repair if
    // boost is still on.
    _boostBlend += ((_boost && !_overheat && powered ? 1.f : 0.f) - _boostBlend) * ease;
    _heatBlend += ((_overheat ? 1.f : 0.f) - _heatBlend) * ease;

    const Vec3 up = _rc->transform()->up();
    const Vec3 rocketPos = _rc->transform()->position();

    // Nozzle glows follow the booster flames, so the overheat stutter shows in them too.
    if (_thrust > 0.02f) {
        auto each = [&](const std::vector<BoosterController*>& list) {
            for (BoosterController* b : list) {
                engine::ParticleSystem* flame = b ? b->currentPostFire : nullptr;
                if (!flame || !flame->isEmitting()) continue;
                const Vec3 nozzle = flame->transform()->position();
                // Flicker swings between 0.8 and 1; the nozzle's x shifts the phase so flames side
                // by side don't pulse together.
                const float flicker = 0.9f + 0.1f * std::sin(_clock * 41 + nozzle.x * 7);
                const float size = look.flameSize * (0.6f + 0.5f * _thrust) *
                                   (1 + (look.flameBoost - 1) * _boostBlend) * flicker;
                const Color c = engine::Lerp(look.flameColor, look.boostColor, _boostBlend);
                Glow(nozzle - up * (size * 0.35f), size, c);
                Glow(nozzle - up * (size * 0.9f), size * 0.7f,
                     Color{c.r, c.g * 0.8f, c.b * 0.6f, c.a * 0.6f});
                if (_boostBlend > 0.05f) {
                    // Shock rings travel down the boosted flame.
                    for (int k = 0; k < 2; ++k) {
                        // The second ring runs half a cycle behind the first. Alpha reaches zero
                        // as p nears 1, hiding the jump back to the nozzle.
                        const float p = EngineFrac(_clock * 3 + 0.5f * static_cast<float>(k));
                        Glow(nozzle - up * (size * (0.6f + 1.6f * p)), size * (0.5f + 0.3f * p),
                             Color{0.8f, 0.9f, 1, 0.55f * _boostBlend * (1 - p)});
                    }
                }
            }
        };
        each(_rc->leftBoosters);
        each(_rc->rightBoosters);
        each(_rc->midBoosters);
    }

    // The nose glows red as the shield nears its limit and pulses while overheated.
    HeatShieldController* shield = _rc->heatShield;
    const float heat = shield ? engine::Clamp01(shield->heatPercent) : 0.f;
    // The stronger of two signals wins: an overheat pulse between 0.5 and 1 at full blend, or a
    // warning that starts at 60% heat. At 80% heat the warning gives 0.225.
    const float redness = std::max(_heatBlend * (0.75f + 0.25f * std::sin(_clock * 20)),
                                   0.45f * engine::Clamp01((heat - 0.6f) / 0.4f));
    if (shield && redness > 0.01f && !_landing)
        Glow(shield->transform()->position() + up * 0.4f, look.shieldGlow * (1 + 0.2f * _heatBlend),
             Color{1, 0.12f, 0.04f, 0.7f * redness});

    // Smoke grows with thrust; overheated, it pours thick and dark.
    if (_smoke.system && powered) {
        const float t = engine::Clamp01(_thrust);
        // Idle thrust gives half the baseline rate and full thrust gives smokeRate times it; a
        // full overheat blend then multiplies that by overheatSmoke.
        _smoke.system->emission.rateOverTime = _smoke.rate * (0.5f + (look.smokeRate - 0.5f) * t) *
                                               (1 + (look.overheatSmoke - 1) * _heatBlend);
        _smoke.system->main.startSize = _smoke.size * (0.7f + 0.5f * t + 1.2f * _heatBlend);
        _smoke.system->main.startColor =
            engine::Lerp(_smoke.color, look.overheatSmokeColor, _heatBlend);
    }

    // Speed streaks: more, faster and longer with speed; thinned out while overheated.
    if (powered && _thrust > 0.05f) {
        const float speed = _rc->currentSpeed;
        // At thrust 0.6 half the streaks show, so 100 out of 200; a full overheat blend scales
        // that by streakOverheat.
        const float share =
            engine::Clamp01(_thrust / 1.2f) * (1 - (1 - look.streakOverheat) * _heatBlend);
        const int n = static_cast<int>(_streakOffsets.size());
        _streaksShown = std::min(n, static_cast<int>(std::ceil(share * static_cast<float>(n))));
        const float length = speed * look.streakLength * (1 + 0.6f * _boostBlend);
        const float alpha =
            look.streakAlpha * (0.5f + 0.5f * engine::Clamp01(_thrust)) * (1 - 0.5f * _heatBlend);
        const float span = 2 * kStreakHalfHeight;
        for (int i = 0; i < n; ++i) {
            Vec3& o = _streakOffsets[static_cast<size_t>(i)];
            o.y -= speed * look.streakSpeed * dt *
                   (0.8f + 0.4f * EngineFrac(0.37f * static_cast<float>(i)));
            // Wraps by whole box heights of 28, so a long frame still lands inside: -15 becomes 13
            // and -50 becomes 6.
            if (o.y < -kStreakHalfHeight)
                o.y += span * std::ceil((-kStreakHalfHeight - o.y) / span);
            // Tested after the move, so hidden streaks keep falling and stay spread out for when
            // speed brings them back.
            if (i >= _streaksShown) continue;
            // Fade in at the top and out at the bottom of the box, so none pops.
            const float edge = 1 - std::fabs(o.y) / kStreakHalfHeight;
            // Subtracting the rocket's z cancels its depth: streaks follow it in x and y but keep
            // their own world z.
            const Vec3 at = rocketPos + Vec3(o.x, o.y, 0) + Vec3(0, 0, o.z - rocketPos.z);
            _streaks->quads.push_back({at, look.streakWidth * (1 + _boostBlend),
                                       Color{1, 1, 1, alpha * engine::Clamp01(edge * 3)},
                                       up * (0.5f * length)});
        }
    }

    // Touchdown flash: a bright ring that swells and fades.
    if (_flash >= 0) {
        _flash += dt;
        // A duration of zero or less ends the flash at once instead of dividing by it. Halfway
        // through, the ring is 0.8 of flashSize at alpha 0.45.
        const float p = landing.flashSeconds > 0 ? _flash / landing.flashSeconds : 1.f;
        if (p >= 1) {
            _flash = -1;
        } else {
            Glow(_flashAt, landing.flashSize * (0.4f + 0.8f * p),
                 Color{1, 0.95f, 0.8f, 0.9f * (1 - p)});
            Glow(_flashAt, landing.flashSize * 0.35f, Color{1, 1, 1, 1 - p});
        }
    }
}
