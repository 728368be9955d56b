/*
 * Each late update finds the current target and camera, rebuilds the copy if the target has
 * changed, works out a screen position and places the copy there. The event handlers only set
 * state: lift-off starts a clock, the landing start ends the display, and nothing here turns
 * either back. The position is computed in units of half the view, pulled inward when it lies too
 * far out, and turned back into a ray from the camera.
 */
#include "game/planets/SkyPlanet.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/Planet.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/SceneLookup.h"

using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void SkyPlanet::OnEnable() {
    _subscriptions += EventManager::OnLiftOff.Subscribe(Bind<&SkyPlanet::OnLiftOffHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&SkyPlanet::OnRocketStartLandingHandler>(this));
}

void SkyPlanet::OnDisable() {
    _subscriptions.Release();
}

void SkyPlanet::OnLiftOffHandler() {
    // A repeated event must not restart the clock, or the copy would grow in again.
    if (_sinceLiftOff < 0) _sinceLiftOff = 0;
}

void SkyPlanet::OnRocketStartLandingHandler(Planet*, RocketController*) {
    _landing = true;
}

void SkyPlanet::Build(Planet* target) {
    _target = target;
    _root = engine::NewObject("SkyPlanet", transform())->transform();
    // Every renderer of the planet gets a twin that shares its mesh and materials.
    std::vector<engine::Transform*> stack{target->transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        // Children are queued before the mesh test, so parts below a node without a mesh are still
        // found.
        for (engine::Transform* c : t->children()) stack.push_back(c);
        auto* src = t->gameObject()->GetComponent<engine::MeshRenderer>();
        if (!src || !src->mesh) continue;
        // Twins hang flat under the root, whatever the depth of their source. LateUpdate writes
        // world scales into their local scale, which is right only while the root and its parents
        // have scale 1.
        engine::GameObject* twin = engine::NewObject(t->gameObject()->name(), _root);
        twin->layer = t->gameObject()->layer;
        auto* mr = twin->AddComponent<engine::MeshRenderer>();
        mr->mesh = src->mesh;
        mr->SetSharedMaterials(src->sharedMaterials());
        _copies.push_back({t, twin->transform()});
    }
    Show(false);
}

void SkyPlanet::Show(bool on) {
    _showing = on;
    if (_root && _root->gameObject()->activeSelf() != on) _root->gameObject()->SetActive(on);
}

void SkyPlanet::LateUpdate() {
    auto* m = SceneLookup::Level();
    Planet* target = m && m->planetManager ? m->planetManager->TargetPlanet() : nullptr;
    engine::Camera* cam = engine::Camera::main();
    if (!target || !cam) return;
    if (target != _target) {
        // The twins go with their root, so the stored pairs must be cleared before Build appends
        // new ones.
        if (_root) engine::Engine::Current().Destroy(_root->gameObject());
        _root = nullptr;
        _copies.clear();
        Build(target);
    }
    if (_sinceLiftOff >= 0) _sinceLiftOff += engine::Time::deltaTime();

    const engine::Transform* ct = cam->transform();
    const Vec3 camPos = ct->position();
    const Vec3 planetPos = target->transform()->position();
    const Vec3 v = planetPos - camPos;
    const float dist = glm::length(v);
    const float radius = target->Data().radius + 1.9f;
    _angularRadius = dist > radius ? std::asin(radius / dist) : 1.5707964f;

    // Where the planet stands in screen units (1 at the edge of the view) along its direction.
    const Vec3 f = ct->forward(), r = ct->right(), u = ct->up();
    // The clamp keeps the tangent finite and above zero, since it is a divisor below.
    const float tanV = std::tan(0.5f * std::clamp(cam->fieldOfView, 1.f, 170.f) * engine::kDeg2Rad);
    const float tanH = tanV * cam->aspect();
    const float depth = glm::dot(v, f);
    float sx = glm::dot(v, r), sy = glm::dot(v, u);
    // Keeps this huge value for a planet beside or behind the camera, where dividing by depth
    // would blow up or mirror the coordinates; just the sideways direction counts then.
    float along = 1e9f;  // the screen-rectangle distance of the true direction
    if (depth > 1e-3f) {
        sx /= depth * tanH;
        sy /= depth * tanV;
        along = std::max(std::fabs(sx), std::fabs(sy));
    } else {
        sx /= tanH;
        sy /= tanV;
    }
    const float len = std::max(std::fabs(sx), std::fabs(sy));
    if (len < 1e-6f) sx = 0, sy = 1;
    const float dirX = len < 1e-6f ? 0.f : sx / len, dirY = len < 1e-6f ? 1.f : sy / len;
    // True inside the view, pulled in smoothly beyond it, never past `highest`.
    // A near planet, large on screen, is pulled in less: it slides toward its true place, so
    // the copy and the real planet meet where the real one comes into view.
    const float disc = std::tan(_angularRadius) / tanV;
    // disc is the planet's radius in half view heights: 0.1 gives near = 0, 0.35 gives 0.5, and
    // 0.6 or more gives 1.
    const float near = engine::Clamp01((disc - 0.1f) / 0.5f);
    const float a = look.trueFrom + (1 - look.trueFrom) * near;
    // The minimum gap keeps b - a from becoming a zero divisor in the next step.
    const float b = std::max(look.highest + (1.1f - look.highest) * near, a + 1e-3f);
    // Unchanged up to a, then a curve that leaves at slope 1, without a jump, and approaches b:
    // with a = 0.6 and b = 0.8, along = 1 is shown at 0.6 + 0.2 * (1 - e^-2), about 0.77.
    const float shown = along <= a ? along : a + (b - a) * (1 - std::exp(-(along - a) / (b - a)));
    _viewport = engine::Vec2(0.5f + 0.5f * dirX * shown, 0.5f + 0.5f * dirY * shown);

    const bool flying = _sinceLiftOff >= 0 && !_landing;
    Show(flying && along > a && dist > radius);
    if (!_showing) return;
    const Vec3 dir = glm::normalize(f + r * (dirX * shown * tanH) + u * (dirY * shown * tanV));
    const float grow = look.growIn > 0 ? engine::Clamp01(_sinceLiftOff / look.growIn) : 1.f;
    // A planet 1000 away drawn at 50 gets 0.05, so a radius of 20 becomes 1 and fills the same
    // angle. The second factor eases the size in from 0 after lift-off.
    const float k = look.distance / dist * (grow * grow * (3 - 2 * grow));
    const Vec3 at = camPos + dir * look.distance;
    _root->SetPosition(at);
    for (const Copy& c : _copies) {
        // Offsets from the centre shrink by the same factor as the meshes, so the parts keep their
        // arrangement.
        c.copy->SetPosition(at + (c.source->position() - planetPos) * k);
        c.copy->SetRotation(c.source->rotation());
        c.copy->SetLocalScale(c.source->lossyScale() * k);
    }
}
