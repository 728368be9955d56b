#pragma once
// The toggle of one setting in the settings popup: a touch flips the setting at once (sound
// stops or starts), the picture follows, and the new value is stored when the popup closes.
// An optional state label reads "开" or "关" and sits on the free side of the switch's knob.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/core/Subscriptions.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class SettingsBoolElement;

class SettingsToggleController : public engine::Component {
public:
    SettingsBoolElement* element = nullptr;
    /// The picture showing the setting's state.
    engine::Image* activeImage = nullptr;
    /// The label naming the state (may be absent).
    engine::Text* stateText = nullptr;
    std::string onText = "settings.on";  // string ids
    std::string offText = "settings.off";
    engine::Color onTextColor = engine::Color::White();
    engine::Color offTextColor = engine::Color::White();
    /// Distance of the state label from the switch's middle (left when on, right when off).
    float stateTextOffset = 0;

    /// The toggle was touched: flip the setting, show it, raise OnSettingsToggled.
    void OnTouchOccured();
    /// The settings popup has closed: store the setting.
    void OnSettingsPopupClosedHandler();

    void Start() override;
    void OnDestroy() override;

private:
    void ShowState();
    bool _subscribed = false;
    Orrinth::Core::Subscriptions _subscriptions;
};
