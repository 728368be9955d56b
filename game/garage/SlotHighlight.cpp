#include "game/garage/SlotHighlight.h"

#include "engine/Material.h"
#include "engine/MeshRenderer.h"

void SlotHighlight::Awake() {
    if (!plate) plate = GetComponent<engine::MeshRenderer>();
    if (plate) _own = plate->sharedMaterials();
}

void SlotHighlight::Show(Look look) {
    if (look == _look || !plate) return;
    _look = look;
    std::shared_ptr<engine::Material> m = look == Look::Lit       ? litMaterial
                                          : look == Look::Target  ? targetMaterial
                                          : look == Look::Refused ? refusedMaterial
                                                                  : nullptr;
    if (m)
        plate->SetSharedMaterials({m});
    else
        plate->SetSharedMaterials(_own);
}
