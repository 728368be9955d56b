/*
 * Holds the on/off settings and caches one element for sound and one for vibration. Asset loads an
 * element from the save store on first request and then hands out the same object, so its users
 * share one value. InvertValue changes memory and raises an event only; nothing reaches the store
 * until PersistValue is called.
 */
#include "game/services/SettingsBoolElement.h"

#include <array>
#include <memory>

#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

namespace {

struct Loaded {
    std::unique_ptr<SettingsBoolElement> element;
    const void* store = nullptr;  // the save store it was read from
};

std::array<Loaded, 2>& SettingsBoolElementAssets() {
    static std::array<Loaded, 2> assets;
    return assets;
}

}  // namespace

void SettingsBoolElement::OnEnable() {
    // Only a stored 1 reads as on; another number, such as 2, reads as off.
    currentValue = SaveManager::GetInt(SaveKey(name), 1) == 1;
}

void SettingsBoolElement::InvertValue() {
    currentValue = !currentValue;
    SendCurrentEvent();
}

void SettingsBoolElement::SendCurrentEvent() const {
    if (currentValue)
        EventManager::OnSettingsElementEnabled.Raise(type);
    else
        EventManager::OnSettingsElementDisabled.Raise(type);
}

const std::string& SettingsBoolElement::GetSprite() const {
    return currentValue ? onImage : offImage;
}

void SettingsBoolElement::PersistValue() const {
    SaveManager::SetInt(SaveKey(name), currentValue ? 1 : 0);
    SaveManager::Save();
}

SettingsBoolElement& SettingsBoolElement::Asset(SettingsElementType kind) {
    // Every kind other than Vibration falls into slot 0, the sound setting.
    const size_t index = kind == SettingsElementType::Vibration ? 1 : 0;
    Loaded& slot = SettingsBoolElementAssets()[index];
    const void* store = &SaveManager::Store();
    // The store's address tells whether the cached value belongs to the store now bound. Reloading
    // replaces the element and destroys the old one, so references from earlier Asset calls must
    // not be kept across a store change or UnloadAssets.
    if (!slot.element || slot.store != store) {
        auto element = std::make_unique<SettingsBoolElement>();
        element->type = index == 1 ? SettingsElementType::Vibration : SettingsElementType::Sound;
        element->name = ToString(element->type);
        // A switch with its knob right on green for on, left on grey for off.
        element->onImage = "switch_on";
        element->offImage = "switch_off";
        // Must follow the name assignment, because the name is the save key.
        element->OnEnable();
        slot.element = std::move(element);
        slot.store = store;
    }
    return *slot.element;
}

void SettingsBoolElement::UnloadAssets() {
    for (Loaded& slot : SettingsBoolElementAssets()) slot = {};
}
