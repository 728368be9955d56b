#pragma once
// Lights the rocket mounts that the part being dragged could improve, and pulses their shared
// glow material while any glow shows.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Material;
}
class ModuleHighlight;
class RocketController;
class RocketPart;

class HighlightManager : public engine::Component {
public:
    /// One key of the glow's colour gradient.
    struct ColorKey {
        float time = 0;
        engine::Color color;
    };

    engine::Ref<ModuleHighlight> rocketHead;
    engine::Ref<ModuleHighlight> fuelTank;
    std::vector<engine::Ref<ModuleHighlight>> boosters;
    std::shared_ptr<engine::Material> highlightMaterial;
    std::vector<ColorKey> highlightAnim{{0, engine::Color{0.35f, 1, 0.45f, 0.35f}},
                                        {0.5f, engine::Color{0.8f, 1, 0.6f, 0.85f}},
                                        {1, engine::Color{1, 1, 1, 1}}};
    float highlightSpeed = 4;
    bool _isActive = false;

    /// The gradient's colour at `t` (0..1), blended between neighbouring keys.
    engine::Color EvaluateGradient(float t) const;
    /// Hides every glow.
    void HideAll();

    void OnRocketPartGrabbedHandler(RocketPart* rocketPart);
    void OnReleasedHandler();
    void OnRocketSpawnedHandler(RocketController* rocketController);

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;
};
