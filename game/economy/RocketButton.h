#pragma once
// One rocket of the shop's gallery: its picture (white while locked), the level it needs, its
// price or "装备" / "拥有" once owned, the new badge, and the buy button a tap on an affordable
// unlocked rocket shows. A tap on an owned rocket puts it in use for free.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

namespace Orrinth::Scripts::Managers {
class CurrencyManager;
}

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class RocketsData;
struct RocketData;

class RocketButton : public engine::Component {
public:
    int soIndex = 0;
    engine::Transform* newPanel = nullptr;
    engine::GameObject* costPanel = nullptr;
    engine::GameObject* equippedPanel = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* costText = nullptr;
    engine::Text* equippedText = nullptr;
    engine::Image* rocketActive = nullptr;
    engine::Image* rocketInactive = nullptr;
    engine::Image* lockPanel = nullptr;
    engine::Image* background = nullptr;
    const RocketsData* rocketsData = nullptr;
    std::string selectedSprite = "rounded";
    std::string deselectedSprite = "rounded";
    /// Background tints for the rocket in use and the others.
    engine::Color selectedColor{1, 0.86f, 0.3f, 1};
    engine::Color deselectedColor{0.82f, 0.87f, 0.98f, 1};
    engine::RectTransform* buyButton = nullptr;

    int SoIndex() const { return soIndex; }

    /// Refreshes the badge, the lock, the price or owned panel and the background.
    void SetCredentials();
    /// Hides the buy button.
    void DeactivateBuyButton();
    /// The toast of a rocket the player level has not unlocked: "等级 N 解锁".
    static std::string UnlockText(int level);
    /// The buy button: pays the price, puts the rocket in use and owns it.
    void OnClickBuy();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRocketItemClickedHandler(int index);

private:
    /// The level's currency manager, found once through its instance and kept while it lives.
    Orrinth::Scripts::Managers::CurrencyManager* Money();
    engine::Ref<Orrinth::Scripts::Managers::CurrencyManager> _money;
    const RocketData* Data() const;
    bool LevelReached() const;
    engine::TweenHandle _punch;
    Orrinth::Core::Subscriptions _subscriptions;
};
