#pragma once
// The result of a failed flight: a header slides in and a retry button leads back to the
// garage.
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "game/core/RootUIBase.h"
#include "game/core/Subscriptions.h"

namespace Orrinth::Scripts::UIRoots {

class FailUI : public RootUIBase {
public:
    engine::RectTransform* retryButton = nullptr;
    engine::RectTransform* header = nullptr;

    FailUI() { gameState = Orrinth::Scripts::Managers::GameState::Fail; }

    /// The retry button's action: the header slides out, then OnLevelRetried is raised.
    void RetryButton();
    void OnGameFailedHandler();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void ResetUI();

    engine::Vec2 _headerStartPos{-2500, -788};
    engine::Vec2 _headerMidPos{0, -481};
    engine::Vec2 _headerEndPos{2500, -174};
    Orrinth::Core::Subscriptions _subscriptions;
};

}  // namespace Orrinth::Scripts::UIRoots
