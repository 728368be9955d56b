#pragma once
// A root screen of the overlay: shown exactly while the game is in the state it is made for.
// UIManager initialises each screen once; from then on every state change shows or hides the
// screen's canvas (a screen is left as built until the first change). The screen's direct
// children that are sub-elements are addressed by object name. The subscription ends when the
// screen is destroyed (a level reload), since the event hub outlives it.
#include <map>
#include <string>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/core/GameState.h"
#include "game/core/GenericUIBase.h"
#include "game/core/SubUIBase.h"
#include "game/core/Subscriptions.h"

namespace Orrinth::Scripts::UIRoots {

class RootUIBase : public engine::Component {
public:
    /// The state this screen is made for.
    Orrinth::Scripts::Managers::GameState gameState =
        Orrinth::Scripts::Managers::GameState::Pregame;

    /// Subscribes to state changes, takes the canvas of the same object and collects the
    /// sub-elements among the direct children, in child order (runs once).
    virtual void Initialize();
    /// Shows the canvas when `state` is this screen's state, hides it otherwise.
    void OnGameStateChangedHandler(Orrinth::Scripts::Managers::GameState state);
    void OnDestroy() override;

    /// Hands `val` to the sub-element called `name` when it wraps a widget C with values T;
    /// any other name or kind changes nothing.
    template <class T, class C>
    void SetSubValue(const std::string& name, T val) {
        auto it = _genericUIs.find(name);
        if (it == _genericUIs.end()) return;
        if (auto* sub = dynamic_cast<SubUIBase<T, C>*>(it->second.get()))
            sub->SetValue(std::move(val));
    }
    /// The sub-element called `name`, or null.
    GenericUIBase* SubElement(const std::string& name) const;

protected:
    engine::Canvas* _canvas = nullptr;
    std::map<std::string, engine::Ref<GenericUIBase>> _genericUIs;
    bool _initialized = false;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};

}  // namespace Orrinth::Scripts::UIRoots
