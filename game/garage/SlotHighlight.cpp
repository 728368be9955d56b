/*
 * Swaps the plate's materials to show a look and gives the slot's part a matching glow. Awake
 * keeps the plate's own materials, which Show puts back for Off; MarkPart does the same for the
 * part, remembering both its own and its glowing materials.
 */
#include "game/garage/SlotHighlight.h"

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "game/rocket/RocketPart.h"
#include "game/rocket/Slot.h"

void SlotHighlight::Awake() {
    if (!plate) plate = GetComponent<engine::MeshRenderer>();
    if (plate) _own = plate->sharedMaterials();
}

void SlotHighlight::Show(Look look) {
    // Asking for the look already showing returns here, so repeated calls clone no materials.
    if (look == _look || !plate) return;
    _look = look;
    std::shared_ptr<engine::Material> m = look == Look::Lit       ? litMaterial
                                          : look == Look::Target  ? targetMaterial
                                          : look == Look::Refused ? refusedMaterial
                                                                  : nullptr;
    // A look whose material is not set falls back to the plate's own.
    if (m)
        plate->SetSharedMaterials({m});
    else
        plate->SetSharedMaterials(_own);
    MarkPart(look == Look::Target    ? &partTargetGlow
             : look == Look::Refused ? &partRefusedGlow
                                     : nullptr);
}

// The previous marking is undone first, so going from Target to Refused copies the part's own
// materials, not the glowing ones.
void SlotHighlight::MarkPart(const engine::Color* glow) {
    if (_markedPart) {
        // Only while the part still shows the marking: a part given a new level meanwhile keeps
        // that level's materials.
        if (_markedPart->sharedMaterials() == _partMarked)
            _markedPart->SetSharedMaterials(_partOwn);
        _markedPart = nullptr;
        _partOwn.clear();
        _partMarked.clear();
    }
    if (!glow) return;
    const auto* slot = GetComponent<Slot>();
    RocketPart* part = slot ? slot->slotPart : nullptr;
    if (!part || !part->meshRenderer || !part->gameObject()->activeInHierarchy()) return;
    _markedPart = part->meshRenderer;
    _partOwn = part->meshRenderer->sharedMaterials();
    std::vector<std::shared_ptr<engine::Material>> lit;
    for (const auto& own : _partOwn) {
        // Cloned because materials are shared: setting the glow on the original would light its
        // other users too.
        auto copy = own ? own->Clone() : std::make_shared<engine::Material>("Lit");
        copy->SetColor(engine::Material::kEmissionColor, *glow);
        lit.push_back(copy);
    }
    if (lit.empty()) {
        auto m = std::make_shared<engine::Material>("Lit");
        m->SetColor(engine::Material::kEmissionColor, *glow);
        lit.push_back(m);
    }
    _markedPart->SetSharedMaterials(lit);
    _partMarked = _markedPart->sharedMaterials();
}
