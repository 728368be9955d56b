/*
 * Passes a press on the star on to the blueprint screen's manager, if one is set.
 */
#include "game/garage/BlueprintStarGrab.h"

#include "game/garage/BlueprintManager.h"

void BlueprintStarGrab::OnPointerDown(const engine::PointerEventData&) {
    if (manager) manager->OnGrabStar();
}
