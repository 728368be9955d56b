#include "game/garage/HighlightManager.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "game/core/EventManager.h"
#include "game/flight/HighlightController.h"
#include "game/flight/RocketController.h"
#include "game/flow/Managers.h"
#include "game/garage/InputManager.h"
#include "game/garage/ModuleHighlight.h"
#include "game/garage/RocketPart.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void HighlightManager::Awake() {
    if (!highlightMaterial) {
        highlightMaterial = std::make_shared<engine::Material>("Unlit", "highlight");
        highlightMaterial->SetColor(EvaluateGradient(0));
    }
}

void HighlightManager::OnEnable() {
    EventManager::OnRocketPartGrabbed += Bind<&HighlightManager::OnRocketPartGrabbedHandler>(this);
    EventManager::OnReleased += Bind<&HighlightManager::OnReleasedHandler>(this);
    EventManager::OnRocketSpawned += Bind<&HighlightManager::OnRocketSpawnedHandler>(this);
}

void HighlightManager::OnDisable() {
    EventManager::OnRocketPartGrabbed -= Bind<&HighlightManager::OnRocketPartGrabbedHandler>(this);
    EventManager::OnReleased -= Bind<&HighlightManager::OnReleasedHandler>(this);
    EventManager::OnRocketSpawned -= Bind<&HighlightManager::OnRocketSpawnedHandler>(this);
}

void HighlightManager::OnRocketSpawnedHandler(RocketController* rocketController) {
    HighlightController* h = rocketController ? rocketController->highlightController : nullptr;
    if (!h) return;
    rocketHead = h->RocketHead();
    fuelTank = h->FuelTank();
    boosters.clear();
    for (ModuleHighlight* b : h->Boosters()) boosters.emplace_back(b);
    // Every glow shares one material, so one colour write pulses them all.
    auto share = [this](ModuleHighlight* glow) {
        if (!glow) return;
        if (auto* mr = glow->GetComponent<engine::MeshRenderer>())
            mr->SetSharedMaterials({highlightMaterial});
    };
    share(rocketHead.get());
    share(fuelTank.get());
    for (auto& b : boosters) share(b.get());
}

void HighlightManager::HideAll() {
    if (rocketHead) rocketHead->Show(false);
    if (fuelTank) fuelTank->Show(false);
    for (auto& b : boosters)
        if (b) b->Show(false);
}

void HighlightManager::OnRocketPartGrabbedHandler(RocketPart* rocketPart) {
    HideAll();
    _isActive = false;
    if (!rocketPart) return;
    InstanceManager::Managers* m = InstanceManager::Managers::instance;
    const int cap = m && m->inputManager ? m->inputManager->MergeLevel() : 0;
    const int grabbed = rocketPart->Level();
    auto useful = [&](ModuleHighlight* glow) {
        if (!glow) return;
        const int mounted = glow->PartLevel();
        glow->Show(grabbed >= mounted && mounted < cap);
    };
    switch (rocketPart->rocketPartType) {
        case RocketPartType::Booster:
            for (auto& b : boosters) useful(b.get());
            break;
        case RocketPartType::FuelTank:
            useful(fuelTank.get());
            break;
        case RocketPartType::HeatShield:
            useful(rocketHead.get());
            break;
        default:
            break;
    }
    _isActive = true;
}

void HighlightManager::OnReleasedHandler() {
    HideAll();
    _isActive = false;
}

void HighlightManager::FixedUpdate() {
    if (!_isActive || !highlightMaterial) return;
    const float t = std::fabs(std::sin(engine::Time::time() * highlightSpeed)) * 0.5f;
    highlightMaterial->SetColor(EvaluateGradient(t));
}

engine::Color HighlightManager::EvaluateGradient(float t) const {
    if (highlightAnim.empty()) return engine::Color{1, 1, 1, 1};
    if (t <= highlightAnim.front().time) return highlightAnim.front().color;
    for (size_t i = 1; i < highlightAnim.size(); ++i) {
        const ColorKey& a = highlightAnim[i - 1];
        const ColorKey& b = highlightAnim[i];
        if (t <= b.time) {
            const float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.f;
            return engine::Color{
                a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
        }
    }
    return highlightAnim.back().color;
}
