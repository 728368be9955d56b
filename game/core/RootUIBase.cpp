/*
 * Shows or hides a screen's canvas on game state changes and finds its sub-elements by object
 * name. Initialize must run first: it subscribes, then fills the canvas pointer and the name map
 * that the later calls read.
 */
#include "game/core/RootUIBase.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/core/EventManager.h"

namespace Orrinth::Scripts::UIRoots {

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void RootUIBase::Initialize() {
    // A second run would subscribe the handler twice, so the flag is set before any other work.
    if (_initialized) return;
    _initialized = true;
    _subscriptions += EventManager::OnGameStateChanged.Subscribe(
        Bind<&RootUIBase::OnGameStateChangedHandler>(this));
    _canvas = GetComponent<engine::Canvas>();
    if (!_canvas)
        engine::Log::Error(
            engine::Format("screen \"%s\" has no canvas; it cannot be shown", name().c_str()));
    for (engine::Transform* child : transform()->children()) {
        auto* sub = child->gameObject()->GetComponent<GenericUIBase>();
        if (!sub) continue;
        const std::string& key = child->gameObject()->name();
        // emplace keeps the entry already there, so of two children with one name the earlier
        // stays addressable.
        if (!_genericUIs.emplace(key, engine::Ref<GenericUIBase>(sub)).second)
            engine::Log::Error(engine::Format(
                "screen \"%s\" has two sub-elements named \"%s\"; the second is not addressable",
                name().c_str(), key.c_str()));
    }
}

void RootUIBase::OnGameStateChangedHandler(Orrinth::Scripts::Managers::GameState state) {
    // A screen without a canvas was logged by Initialize and ignores state changes here.
    if (_canvas) _canvas->SetEnabled(state == gameState);
}

GenericUIBase* RootUIBase::SubElement(const std::string& name) const {
    auto it = _genericUIs.find(name);
    return it == _genericUIs.end() ? nullptr : it->second.get();
}

void RootUIBase::OnDestroy() {
    if (_initialized) _subscriptions.Release();
}

}  // namespace Orrinth::Scripts::UIRoots
