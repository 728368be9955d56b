#pragma once
// The result after a flight that ended well: counts up distance, money and diamonds and offers
// the reward arc; its claim leads back to the garage for the next flight.
#include <string>

#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/core/RootUIBase.h"
#include "game/core/Subscriptions.h"
#include "game/economy/ClaimArcController.h"
#include "game/economy/CurrencyManager.h"

namespace Orrinth::Scripts::UIRoots {

class SuccessUI : public RootUIBase {
public:
    ClaimArcController* claimMultiplier = nullptr;
    engine::RectTransform* completePanel = nullptr;
    /// Caption above the distance.
    engine::Text* scoreTxt_Label = nullptr;
    engine::Text* scoreTxt = nullptr;
    engine::Text* earnTxt = nullptr;
    engine::Text* diamondText = nullptr;
    /// Set when the flight beat the high score; cleared at the end of the count-up.
    bool highScoreBeat = false;
    /// Headline of the result panel.
    engine::Text* completeText = nullptr;

    SuccessUI() { gameState = Orrinth::Scripts::Managers::GameState::Success; }

    /// Receives the arc's multiplier: pays it, closes the panels, then raises OnLevelRetried.
    void ClaimButton(int multiplier);

    void OnGameSucceededHandler();
    void OnHighScoreBeatHandler();
    /// Sets the headline to "燃料耗尽" for this flight.
    void OnFuelEmptyHandler();
    /// A new flight starts: the headline is the screen's own again.
    void OnLiftOffHandler();

    /// Seconds the claimed coins burst out, then fly into the balance: together within the
    /// screen's close (0.1 s + 0.2 s) before the garage loads again.
    static constexpr float kCoinBurstSeconds = 0.08f;
    static constexpr float kCoinFlySeconds = 0.19f;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowScore();
    void FlyClaimedCoins(CurrencyManager& cm, int multiplier);
    engine::TweenHandle _diamondTween;
    /// The headline the screen was built with, kept when fuel first runs out.
    std::string _defaultHeadline;
    bool _headlineKept = false;
    Orrinth::Core::Subscriptions _subscriptions;
};

}  // namespace Orrinth::Scripts::UIRoots
