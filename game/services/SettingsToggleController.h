#pragma once
// The toggle of one setting in the settings popup: a touch flips the setting at once (sound
// stops or starts), the picture follows, and the new value is stored when the popup closes.
#include "engine/Component.h"

namespace engine {
class Image;
}
class SettingsBoolElement;

class SettingsToggleController : public engine::Component {
public:
    SettingsBoolElement* element = nullptr;
    /// The picture showing the setting's state.
    engine::Image* activeImage = nullptr;

    /// The toggle was touched: flip the setting, show it, raise OnSettingsToggled.
    void OnTouchOccured();
    /// The settings popup has closed: store the setting.
    void OnSettingsPopupClosedHandler();

    void Start() override;
    void OnDestroy() override;

private:
    void ShowSprite();
    bool _subscribed = false;
};
