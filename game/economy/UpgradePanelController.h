#pragma once
// The upgrade popup of the garage: the button that opens it (with a badge counting the
// upgrades the diamonds cover), the dimmer, the three diamond upgrades and the free diamonds
// paid by a rewarded video.
#include <vector>

#include "engine/Component.h"
#include "game/core/Subscriptions.h"
#include "game/core/TutorialStates.h"

namespace engine {
class Animator;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
namespace Orrinth::Scripts::Managers {
class CurrencyManager;
}
class UpgradeBase;

class UpgradePanelController : public engine::Component {
public:
    /// Seconds of the popup's and the button's scale tweens.
    static constexpr float kPopupSeconds = 0.2f;
    /// Seconds of the button's tweens at a game start and at lift-off.
    static constexpr float kButtonSeconds = 0.1f;

    Orrinth::Scripts::Managers::CurrencyManager* _currencyManager = nullptr;
    engine::RectTransform* upgradeButton = nullptr;
    engine::RectTransform* upgradePopup = nullptr;
    engine::GameObject* backgroundDim = nullptr;
    engine::Text* rewardedIncomeText = nullptr;
    engine::Animator* notReadyAnimator = nullptr;
    engine::GameObject* upgradeAlert = nullptr;
    engine::Text* upgradeAlertText = nullptr;
    std::vector<UpgradeBase*> upgradeButtons;
    TutorialStates newState = TutorialStates::Finished;
    bool _isUpgradeAlertActive = false;

    /// Opens the popup over the dimmer and rechecks every upgrade.
    void OpenPopup();
    /// Closes the popup, then brings the garage button back.
    void ClosePopup();
    /// Asks for a rewarded video that pays the free diamonds; "NotReady" when there is none.
    void FreeDiamond();
    /// The free-diamond amount: the saved "rewarded_income_cost" (default 50, never negative).
    int FreeDiamondAmount() const;
    /// Counts the affordable upgrades and shows the badge when there is one.
    void CheckUpgradeAlert();
    /// Whether the popup is open (or opening).
    bool IsOpen() const { return _open; }

    void OnGameStartedHandler();
    void OnLiftOffHandler();
    void OnAnyUpgradeHappenedBasedDiamondCurrencyHandler();
    void OnTutorialStateChangedHandler(TutorialStates state);
    void OnUpgradePopupForceOpenedHandler();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ScaleButton(float to, float seconds);
    void ScalePopup(float to);
    void RefreshFreeDiamonds();
    void ShowFreeDiamonds();
    void HideAlert();
    void OnFreeDiamondFinished();
    bool _open = false;
    Orrinth::Core::Subscriptions _subscriptions;
};
