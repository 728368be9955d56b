/*
 * Walks the children of uiRoot and calls Initialize on the screen component of each child that has
 * one.
 */
#include "game/flow/UIManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/core/RootUIBase.h"

namespace Orrinth::Scripts::Managers {

void UIManager::InitializeEvents() {
    if (!uiRoot) {
        engine::Log::Error("UIManager has no uiRoot; no screen is initialised");
        return;
    }
    for (engine::Transform* child : uiRoot->children()) {
        auto* screen = child->gameObject()->GetComponent<Orrinth::Scripts::UIRoots::RootUIBase>();
        if (!screen) {
            engine::Log::Error(
                engine::Format("\"%s\" under the UI root has no screen component; skipped",
                               child->gameObject()->name().c_str()));
            // Going on to the next child keeps one wrongly set up entry from leaving the later
            // screens uninitialised.
            continue;
        }
        screen->Initialize();
    }
}

}  // namespace Orrinth::Scripts::Managers
