/*
 * Switches the glow by activating its whole game object, and reads the level from the mounted
 * part.
 */
#include "game/rocket/ModuleHighlight.h"

#include "engine/GameObject.h"
#include "game/rocket/RocketPart.h"

int ModuleHighlight::PartLevel() const {
    return part ? part->Level() : 0;
}

void ModuleHighlight::Show(bool visible) {
    gameObject()->SetActive(visible);
}

bool ModuleHighlight::IsShown() const {
    return gameObject()->activeSelf();
}
