/*
 * Recolours the skybox, fog and clouds every frame from the camera's height, so that a climb fades
 * from a tinted daylight sky to near-black space. Awake makes the billboard set, Start settles the
 * height of the climb and scatters the clouds once, and LateUpdate does the rest. Height becomes a
 * 0 to 1 space factor, and the sky colours, stars, fog density and cloud opacity all follow from
 * it, so they stay in step.
 */
#include "game/planets/AltitudeSky.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/RenderSettings.h"
#include "game/core/Managers.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/SceneLookup.h"

using engine::Color;
using engine::RenderSettings;
using engine::Vec3;

namespace {

// Smoothstep from 0 at a to 1 at b, flat outside. When b is not above a it becomes a hard step at
// b, which avoids dividing by zero.
float SkySmooth(float a, float b, float x) {
    const float t = engine::Clamp01(b > a ? (x - a) / (b - a) : (x >= b ? 1.f : 0.f));
    return t * t * (3 - 2 * t);
}

Vec3 SkyRgb(const Color& c) {
    return Vec3(c.r, c.g, c.b);
}
Color SkyRgba(const Vec3& v) {
    return Color{v.r, v.g, v.b, 1};
}

// A small fixed generator: the clouds stand in the same places on every flight.
struct CloudRandom {
    uint32_t s;
    float Next() {
        // The multiplication wraps modulo 2^32 by design. Dropping the low 8 bits leaves 24, which
        // a float holds exactly, so the result stays below 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

}  // namespace

// The minimum span keeps a short or still unset climb from squeezing the whole change into a few
// units.
float AltitudeSky::SpaceAt(float y) const {
    const float span = std::max(spaceHeight, look.minSpan);
    return SkySmooth(look.spaceFrom * span, look.spaceTo * span, y);
}

AltitudeSky::Colors AltitudeSky::ColorsAt(float y, Vec3 tint) const {
    Colors c;
    const float s = SpaceAt(y);
    const Vec3 deep = SkyRgb(look.deepSpace);
    // On the ground: the planet's tint overhead, paler toward the horizon.
    const Vec3 groundZenith = tint * 0.85f;
    const Vec3 groundHorizon = glm::mix(tint, Vec3(1), 0.55f);
    const Vec3 groundBelow = glm::mix(tint, Vec3(0.9f, 0.95f, 1), 0.4f);
    // In space: nearly black with a trace of the tint; the planet below lit in its colour.
    const Vec3 spaceZenith = deep + tint * (look.tintInSpace * 0.4f);
    const Vec3 spaceHorizon = deep * 1.5f + tint * look.tintInSpace;
    const Vec3 spaceBelow = tint * 0.42f + Vec3(0.03f);
    // The zenith darkens first, the horizon follows.
    c.zenith = glm::mix(groundZenith, spaceZenith, SkySmooth(0, 0.7f, s));
    c.horizon = glm::mix(groundHorizon, spaceHorizon, s);
    c.ground = glm::mix(groundBelow, spaceBelow, s);
    c.glow = glm::mix(tint, Vec3(1), 0.45f);
    c.space = s;
    c.stars = SkySmooth(look.starsFrom, 1, s);
    c.dip = look.maxDip * std::pow(s, 1.3f);
    return c;
}

void AltitudeSky::Awake() {
    _clouds = gameObject()->AddComponent<engine::BillboardSet>();
}

// A positive spaceHeight set beforehand wins over the planet's. Without a level it stays as it is
// and the minimum span takes over.
void AltitudeSky::Start() {
    auto* m = SceneLookup::Level();
    PlanetManager* planets = m ? m->planetManager : nullptr;
    // Every flight starts from the ground at height 0 and climbs toward the target.
    if (planets && spaceHeight <= 0)
        spaceHeight = planets->Data(planets->GetTargetPlanetIndex()).height;
    // The cloud band is at least 20 units tall, whatever the climb.
    PlaceClouds(
        std::max(look.cloudFloor + 20, look.cloudTop * std::max(spaceHeight, look.minSpan)));
}

void AltitudeSky::PlaceClouds(float top) {
    _puffs.clear();
    CloudRandom rng{0x5eedu};
    const int count = std::clamp(look.clouds, 0, 200);
    for (int i = 0; i < count; ++i) {
        // Each cloud gets a random height inside its own equal slice of the band, so there are no
        // large gaps or heaps. With a count of 0 the loop, and so the division, never runs.
        const float y = look.cloudFloor + (top - look.cloudFloor) *
                                              (static_cast<float>(i) + rng.Next()) /
                                              static_cast<float>(count);
        float x = rng.Range(-look.cloudSpread, look.cloudSpread);
        const bool near = rng.Next() < 0.2f;
        const float z =
            near ? rng.Range(look.cloudNear, look.cloudNear * 0.5f) : rng.Range(2, look.cloudFar);
        // Clouds between the camera and the rocket keep clear of the rocket's line.
        if (near && std::fabs(x) < 6) x = x < 0 ? x - 6 : x + 6;
        const float size = look.cloudSize * rng.Range(0.6f, 1.3f) * (near ? 0.6f : 1.f);
        const float alpha = look.cloudAlpha * (near ? 0.45f : rng.Range(0.7f, 1.f));
        for (int p = 0; p < 4; ++p) {
            const Vec3 at(x + size * rng.Range(-0.45f, 0.45f), y + size * rng.Range(-0.12f, 0.12f),
                          z + rng.Range(-1, 1));
            _puffs.push_back({at, size * rng.Range(0.55f, 1.f), alpha});
        }
    }
    // LateUpdate indexes the quads by puff, so both lists must keep the same length.
    _clouds->quads.assign(_puffs.size(), {});
}

void AltitudeSky::LateUpdate() {
    auto& sky = RenderSettings::skybox;
    engine::Camera* cam = engine::Camera::main();
    const float y = cam ? cam->transform()->position().y : 0.f;
    Vec3 target = Vec3(0.35f, 0.62f, 1.f);
    if (sky && sky->HasProperty(engine::Material::kTint))
        target = SkyRgb(sky->GetColor(engine::Material::kTint));
    // The first frame takes the tint outright, as there is no earlier colour to ease from.
    if (!_hasTint) {
        _tint = target;
        _hasTint = true;
    } else {
        // The landing's change of sky eases in instead of snapping.
        const float k = 1 - std::exp(-look.tintFollow * engine::Time::deltaTime());
        _tint = glm::mix(_tint, target, k);
    }
    _shown = ColorsAt(y, _tint);
    if (sky) {
        sky->SetColor("_SkyZenith", SkyRgba(_shown.zenith));
        sky->SetColor("_SkyHorizon", SkyRgba(_shown.horizon));
        sky->SetColor("_SkyGround", SkyRgba(_shown.ground));
        sky->SetColor("_SkyGlow", SkyRgba(_shown.glow));
        sky->SetFloat("_SkySpace", _shown.space);
        sky->SetFloat("_SkyStars", _shown.stars);
        sky->SetFloat("_SkyDip", _shown.dip);
    }
    RenderSettings::fog = true;
    RenderSettings::fogColor = SkyRgba(_shown.horizon);
    // Some haze remains in space: 15% of the density at factor 1.
    RenderSettings::fogDensity = look.fogDensity * (1 - 0.85f * _shown.space);

    // Clouds take the light of the sky around them and thin out as the air does.
    const float thin = 1 - SkySmooth(0.15f, 0.5f, _shown.space);
    const Vec3 lit = glm::mix(Vec3(1), _shown.horizon, 0.25f);
    for (size_t i = 0; i < _puffs.size(); ++i) {
        engine::BillboardSet::Quad& q = _clouds->quads[i];
        q.position = _puffs[i].position;
        q.size = _puffs[i].size;
        q.color = Color{lit.r, lit.g, lit.b, _puffs[i].alpha * thin};
    }
}

// Fog is a global render setting, so it would outlive this component; LateUpdate turns it on again
// once enabled.
void AltitudeSky::OnDisable() {
    RenderSettings::fog = false;
}
