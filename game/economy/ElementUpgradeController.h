#pragma once
// The button of a generic coin-priced upgrade: its level and price, enabled exactly while the
// coins cover the price (its attention tween plays only then).
#include <functional>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "game/core/LiveValue.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class UpgradeElement;

class ElementUpgradeController : public engine::Component {
public:
    UpgradeElement* element = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* costText = nullptr;
    IntValue* totalCoin = nullptr;
    /// Raised when the button becomes usable / unusable (wired by the scene).
    std::function<void()> buttonBecameActive;
    std::function<void()> buttonBecamePassive;
    engine::Button* _button = nullptr;
    /// The button's attention tween (paused while the price is out of reach).
    engine::TweenHandle _tweenController;

    /// Buys a level when the coins cover the price.
    void UpgradeTouched();
    /// Refreshes after the element was upgraded elsewhere.
    void ReceivedExternalUpgrade();

    void Awake() override;
    void Start() override;

private:
    void Refresh();
};
