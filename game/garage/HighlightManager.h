#pragma once
// While a part is held: lights the desk slots it can move or merge onto and the rocket mounts it
// could improve, pulses the mounts' shared glow material, and marks the slot or mount the held
// part is over (taken or refused). Everything goes dark on release, or when the hold ends any
// other way.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/core/Subscriptions.h"

namespace engine {
class Material;
}
class ModuleHighlight;
class RocketController;
class RocketPart;
class Slot;
class SlotHighlight;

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
    /// The desk's slot lights (desk slots and the sell slot), found at each grab.
    std::vector<engine::Ref<SlotHighlight>> slotLights;

    /// The gradient's colour at `t` (0..1), blended between neighbouring keys.
    engine::Color EvaluateGradient(float t) const;
    /// Hides every glow and slot light and forgets the marked target.
    void HideAll();
    /// The slot or mount currently marked as the held part's target (null: none).
    Slot* MarkedTarget() const { return _marked.get(); }

    void OnRocketPartGrabbedHandler(RocketPart* rocketPart);
    void OnReleasedHandler();
    void OnRocketSpawnedHandler(RocketController* rocketController);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    // Marks `target` for the held part (or unmarks the previous one when it changes).
    void MarkTarget(RocketPart* held, Slot* target);
    // Puts a slot or mount back to the look it had at the grab.
    void Unmark(Slot* target);
    // The glow of the mount a slot is, or null.
    ModuleHighlight* GlowOf(const Slot* mount) const;
    // The light of a desk slot or the sell slot, or null.
    SlotHighlight* LightOf(const Slot* slot) const;

    engine::Ref<Slot> _marked;
    engine::Ref<RocketPart> _held;
    Orrinth::Core::Subscriptions _subscriptions;
};
