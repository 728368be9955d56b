#pragma once
// One on/off setting of the settings popup (sound, vibration): its value, the two pictures of
// its toggle and its kind. The value is kept in the save store as 1 (on) or 0 (off) under the
// setting's own name; a setting never stored reads as on.
#include <string>

#include "game/core/SettingsElementType.h"

class SettingsBoolElement {
public:
    /// The setting's name, also its save key.
    std::string name;
    bool currentValue = true;
    /// Sprite ids of the toggle when on / off.
    std::string onImage;
    std::string offImage;
    SettingsElementType type = SettingsElementType::Sound;

    /// Reads the stored value (absent: on), as when the setting is loaded.
    void OnEnable();
    /// Flips the value and announces it.
    void InvertValue();
    /// Raises OnSettingsElementEnabled(type) when on, else OnSettingsElementDisabled(type).
    void SendCurrentEvent() const;
    /// The toggle's picture for the current value.
    const std::string& GetSprite() const;
    /// Stores 1 or 0 under the name and flushes the save store.
    void PersistValue() const;

    /// The game's setting of a kind ("Sound", "Vibration"), loaded from the save store in use
    /// the first time it is asked for (and again once another store has been bound).
    static SettingsBoolElement& Asset(SettingsElementType kind);
    /// Forgets the loaded settings, so that the next Asset() reads the store again (a restart).
    static void UnloadAssets();
};
