#pragma once
// The light on a desk slot's plate (or the sell slot's) while a part is held: lit where the part
// can go, and marked when the held part is over it, in one colour when the drop would be taken
// and another when it would be refused. The materials are shared by every slot.
#include <memory>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class SlotHighlight : public engine::Component {
public:
    enum class Look { Off, Lit, Target, Refused };

    /// The plate whose materials change.
    engine::MeshRenderer* plate = nullptr;
    std::shared_ptr<engine::Material> litMaterial;
    std::shared_ptr<engine::Material> targetMaterial;
    std::shared_ptr<engine::Material> refusedMaterial;
    /// The same three looks for a rocket mount's glow (drawn see-through over the part).
    std::shared_ptr<engine::Material> glowTargetMaterial;
    std::shared_ptr<engine::Material> glowRefusedMaterial;

    /// Shows one look; Off puts the plate's own materials back.
    void Show(Look look);
    /// The look showing now.
    Look Shown() const { return _look; }

    void Awake() override;

private:
    Look _look = Look::Off;
    std::vector<std::shared_ptr<engine::Material>> _own;
};
