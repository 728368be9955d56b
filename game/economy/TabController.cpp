/*
 * Changes a tab's place among its siblings, skipping a null tab.
 */
#include "game/economy/TabController.h"

#include "engine/Transform.h"

void TabController::SetTabFront(engine::Transform* tabObject) {
    if (tabObject) tabObject->SetSiblingIndex(tabCount);
}
