/*
 * Gates sound and vibration requests on the player's settings; a missing setting element counts as
 * off, so nothing plays.
 */
#include "game/services/SoundAndHapticManager.h"

#include "engine/AudioSource.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "game/services/SettingsBoolElement.h"

void SoundAndHapticManager::PlaySoundIfEnabled(engine::AudioSource* source) {
    if (!source || !soundElement || !soundElement->currentValue) return;
    source->Play();
}

void SoundAndHapticManager::PlayHapticIfEnabled(HapticType hapticType) {
    if (!hapticElement || !hapticElement->currentValue) return;
    const int kind = static_cast<int>(hapticType);
    // Catches numbers outside the enum, for instance from a bad cast.
    if (kind < 0 || kind > static_cast<int>(HapticType::Heavy)) {
        engine::Log::Warn(engine::Format("unknown vibration kind %d; a single one is used", kind));
        engine::Haptics::Vibrate(engine::HapticKind::Single);
        return;
    }
    // The direct cast needs engine::HapticKind to keep the same numbering as HapticType.
    engine::Haptics::Vibrate(static_cast<engine::HapticKind>(kind));
}
