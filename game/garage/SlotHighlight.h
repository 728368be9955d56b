#pragma once
// The light on a desk slot's plate (or the sell slot's) while a part is held: lit where the part
// can go, and marked when the held part is over it, in one colour when the drop would be taken
// and another when it would be refused; a marked slot's part glows in the same colour. The
// materials are shared by every slot.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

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
    /// Added to a marked slot's part: the glow of a taken and of a refused drop.
    engine::Color partTargetGlow{0, 0, 0, 1};
    engine::Color partRefusedGlow{0, 0, 0, 1};
    /// The marking looks for a rocket mount's glow (drawn see-through over the part).
    std::shared_ptr<engine::Material> glowTargetMaterial;
    std::shared_ptr<engine::Material> glowRefusedMaterial;

    /// Shows one look; Off puts the plate's own materials back.
    void Show(Look look);
    /// The look showing now.
    Look Shown() const { return _look; }

    void Awake() override;

private:
    // Gives the slot's shown part a glow, or puts its own materials back (glow null).
    void MarkPart(const engine::Color* glow);

    Look _look = Look::Off;
    std::vector<std::shared_ptr<engine::Material>> _own;
    engine::Ref<engine::MeshRenderer> _markedPart;
    std::vector<std::shared_ptr<engine::Material>> _partOwn, _partMarked;
};
