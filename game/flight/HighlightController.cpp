/*
 * Turns a rocket's glow objects into ModuleHighlight components on request, with Resolve doing the
 * work for nose, tank and boosters alike.
 */
#include "game/flight/HighlightController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/rocket/ModuleHighlight.h"
#include "game/rocket/Slot.h"

ModuleHighlight* HighlightController::Resolve(engine::GameObject* glow) {
    if (!glow) return nullptr;
    auto* h = glow->GetComponent<ModuleHighlight>();
    if (!h) h = glow->AddComponent<ModuleHighlight>();
    // The glow sits on its mount; the mount's slot holds the part the glow speaks for.
    if (!h->part)
        if (engine::Transform* mount = glow->transform()->parent())
            if (auto* slot = mount->gameObject()->GetComponent<Slot>()) h->part = slot->slotPart;
    // The part can still be null when there is no mount, slot or fitted part; the next call then
    // tries again.
    return h;
}

ModuleHighlight* HighlightController::RocketHead() {
    return Resolve(rocketHead);
}

ModuleHighlight* HighlightController::FuelTank() {
    return Resolve(fuelTank);
}

std::vector<ModuleHighlight*> HighlightController::Boosters() {
    std::vector<ModuleHighlight*> out;
    // Empty entries are skipped, so an index in the result may differ from the mount's.
    for (engine::GameObject* b : boosters)
        if (ModuleHighlight* h = Resolve(b)) out.push_back(h);
    return out;
}
