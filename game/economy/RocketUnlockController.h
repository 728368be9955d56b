#pragma once
// The rocket shop: the garage's rockets button with its new-rocket alert, the popup with the
// gallery and the stats, the next-rocket button that buys the next rocket in order, the unlock
// of a rocket when the player reaches its level, and the warning label. Nothing opens once the
// rocket has lifted off.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

namespace Orrinth::Scripts::Managers {
class CurrencyManager;
}

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class RemoteBoolSO;
class RocketButton;
class RocketGallery;
class RocketsData;
class RocketStatsController;
class TabController;

class RocketUnlockController : public engine::Component {
public:
    engine::Transform* rocketsButton = nullptr;
    engine::Button* nextAvailableRocketButton = nullptr;
    engine::Image* nextAvailableRocketColoredImage = nullptr;
    engine::Image* nextAvailableRocketWhiteImage = nullptr;
    engine::Image* nextAvailableRocketNotch = nullptr;
    engine::Text* nextAvailableRocketCost = nullptr;
    std::vector<RocketButton*> rockets;
    const RocketsData* rocketsData = nullptr;
    engine::Transform* popup = nullptr;
    engine::GameObject* backgroundDim = nullptr;
    engine::GameObject* newRocketAlert = nullptr;
    engine::Text* warningText = nullptr;
    RocketGallery* galleryLevelSelectionManager = nullptr;
    RocketStatsController* rocketStatsController = nullptr;
    /// Wired: the next-rocket button is offered (its value is not read).
    RemoteBoolSO* remoteNextRocketButton = nullptr;
    /// Brings the shop in front of the other garage widgets when it opens (optional).
    TabController* tabController = nullptr;
    engine::Transform* shopTab = nullptr;
    engine::TweenHandle _rocketsButtonAlertTween;
    engine::TweenHandle warningTween;
    engine::TweenHandle openPopupTween;
    int firstUnlockedRocketIndex = 0;
    bool _isLifted = false;
    static bool isShopOpen;

    /// Opens the shop on the rocket in use (from the rockets button) or on the first unlocked
    /// rocket not owned yet; nothing after lift-off.
    void OpenPopup(bool isClickedByRocketButton);
    void ClosePopup();
    /// Buys the rocket after the one in use and puts it in use.
    /// A tap on the greyed-out next-rocket card: says how much money is missing.
    void ExplainRefusedNextRocket();
    void OnNextAvailableButtonClicked();
    /// The cockpit found every slot full and the next rocket unlocked: the shop opens on it.
    void OnShopPopupForceOpenedHandler();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnUserLevelChangedHandler(int level);
    void OnGameStartedHandler();
    void OnRocketEquippedHandler();
    void OnRocketUnlockWarningHandler(std::string text);
    void OnLiftOffHandler();
    void OnAnyUpgradeHappenedBasedDollarCurrencyHandler();
    void OnTutorialFinishedHandler();

private:
    /// The level's currency manager, found once through its instance and kept while it lives.
    Orrinth::Scripts::Managers::CurrencyManager* Money();
    engine::Ref<Orrinth::Scripts::Managers::CurrencyManager> _money;
    bool NextRocketMode() const { return remoteNextRocketButton != nullptr; }
    void CheckNextRocket();
    void HideNextRocketGroup();
    engine::Transform* NextRocketGroup() const;
    void Pulse(engine::Transform* target);
    void PulseStep(engine::Transform* target, bool up);
    void StopPulse();
    int CurrentRocket() const;
    bool _gameStartedSeen = false;
    Orrinth::Core::Subscriptions _subscriptions;
};
