#pragma once
// The screen of the garage and the flight. Once before its first frame it starts the game;
// the settings button hides for the flight and comes back for the next one.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/core/RootUIBase.h"
#include "game/core/Subscriptions.h"

namespace Orrinth::Scripts::UIRoots {

class IngameUI : public RootUIBase {
public:
    /// The settings button (may be absent).
    engine::Ref<engine::GameObject> settingsBtn;

    IngameUI() { gameState = Orrinth::Scripts::Managers::GameState::Ingame; }

    void OnLiftOffHandler();
    void OnLevelProceededHandler();
    void OnLevelRetriedHandler();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};

}  // namespace Orrinth::Scripts::UIRoots
