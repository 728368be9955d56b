#pragma once
// The language row of the settings popup: its button names the language in use in that
// language ("中文", "English"); a touch moves to the next language that has a table, stores the
// choice (one save) and shows the game in it at once: the level scene is built again, so every
// label reads its text anew, and the settings popup opens again over the garage.
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}
class PopupController;

class LanguageSettingController : public engine::Component {
public:
    /// The label naming the language in use.
    engine::Text* valueText = nullptr;
    /// The settings popup, opened again after a change of language.
    PopupController* popup = nullptr;

    /// The button was touched: play the next language.
    void OnTouchOccured();
    /// Stores `language` as the player's choice and plays it from the next frame on (the level
    /// scene is loaded again); a language without a table, or the one in use, changes nothing.
    static void Choose(const std::string& language);
    /// The language after the one in use, in the order of Strings::Languages() (wraps around).
    static std::string Next();

    void Start() override;
    void Update() override;

private:
    bool _reopen = false;
};
