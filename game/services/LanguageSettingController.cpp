#include "game/services/LanguageSettingController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/core/Strings.h"
#include "game/services/PopupController.h"
#include "game/services/SettingsBoolElement.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;

namespace {
// Set by a change of language, read by the settings row of the scene built for it.
bool g_reopenSettings = false;
}  // namespace

void LanguageSettingController::Start() {
    if (valueText) valueText->text = Strings::Get("language.name");
    _reopen = g_reopenSettings;
    g_reopenSettings = false;
}

void LanguageSettingController::Update() {
    // After every Start of the new scene, so the popup's own reset to closed has happened.
    if (!_reopen) return;
    _reopen = false;
    if (popup) popup->OpenPopup(false);
}

void LanguageSettingController::OnTouchOccured() {
    Choose(Next());
}

std::string LanguageSettingController::Next() {
    const std::vector<std::string> languages = Strings::Languages();
    if (languages.empty()) return Strings::Language();
    auto it = std::find(languages.begin(), languages.end(), Strings::Language());
    if (it == languages.end() || ++it == languages.end()) return languages.front();
    return *it;
}

void LanguageSettingController::Choose(const std::string& language) {
    if (!Strings::Has(language)) {
        engine::Log::Warn("settings: no texts for language \"" + language +
                          "\"; the language stays \"" + Strings::Language() + "\"");
        return;
    }
    if (language == Strings::Language()) return;
    {
        // One commit: the language and the toggles changed while the popup was open, which the
        // new scene's popup would otherwise only store when it closes.
        SaveTransaction tx;
        SaveManager::SetString(SaveKey(Strings::kLanguageKey), language);
        SettingsBoolElement::Asset(SettingsElementType::Sound).PersistValue();
        SettingsBoolElement::Asset(SettingsElementType::Vibration).PersistValue();
        SaveManager::Save();
    }
    Strings::SetLanguage(language);
    engine::Log::Info("settings: language " + language);
    g_reopenSettings = true;
    engine::Engine& engine = engine::Engine::Current();
    engine.LoadScene(engine.activeScene());
}
