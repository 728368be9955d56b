#pragma once
// Sound and vibration calls that respect the player's settings.
#include <cstdint>

#include "engine/Component.h"

namespace engine {
class AudioSource;
}
class SettingsBoolElement;

/// The kinds of vibration the game asks for.
enum class HapticType : int32_t { Single = 0, Light = 1, Warning = 2, ButtonClick = 3, Heavy = 4 };

class SoundAndHapticManager : public engine::Component {
public:
    SettingsBoolElement* soundElement = nullptr;
    SettingsBoolElement* hapticElement = nullptr;

    /// Plays `source` when the sound setting is on.
    void PlaySoundIfEnabled(engine::AudioSource* source);
    /// Asks the device for a vibration of `hapticType` when the vibration setting is on.
    void PlayHapticIfEnabled(HapticType hapticType);
};
