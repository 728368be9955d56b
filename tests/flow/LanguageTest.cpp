// Choosing the language: the system's locale picks it until the player chooses one in the
// settings; a choice is saved, shows at once (labels, composed texts, the settings popup open
// again) and is kept across a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "game/core/SaveManager.h"
#include "game/core/Strings.h"
#include "tests/support/GameRun.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;

namespace {

const std::string kLanguageSettings = "UI/Screens/Ingame/Settings/";
const std::string kLaunchTitle = "UI/Screens/Ingame/Cockpit/LiftOffButton/Title";

struct Language : SavedGame {
    void TearDown() override {
        SavedGame::TearDown();
        Strings::SetLanguage(Strings::kDefaultLanguage);
    }
    engine::Engine& Eng() { return app->engine(); }
    std::string TextOf(const std::string& path) {
        engine::GameObject* go = Eng().Find(path);
        if (!go) return "<none: " + path + ">";
        auto* t = go->GetComponent<engine::Text>();
        return t ? t->text : "<no text>";
    }
    // Every label of the scene, on screen or in the world, that shows a string id for a text.
    std::vector<std::string> LabelsShowingIds() {
        static const std::regex id(R"([a-z]+\.[a-z][a-z0-9_]*)");
        std::vector<std::string> out;
        for (engine::Text* t : Eng().FindObjectsOfType<engine::Text>(true)) {
            const std::string plain = t->PlainText();
            for (auto it = std::sregex_iterator(plain.begin(), plain.end(), id);
                 it != std::sregex_iterator(); ++it)
                if (Strings::Knows(it->str()))
                    out.push_back(t->gameObject()->Path() + ": " + plain);
        }
        return out;
    }
    bool SettingsOpen() {
        return Eng().Find(kLanguageSettings + "Popup")->GetComponent<engine::Canvas>()->enabled() &&
               Eng().Find(kLanguageSettings + "Popup/Panel")->transform()->localScale().x > 0.99f;
    }
};

}  // namespace

TEST_F(Language, TheSystemLocalePicksTheLanguageUntilThePlayerChoosesOne) {
    struct Case {
        const char* locale;
        const char* stored;  // "" when the player never chose
        const char* launch;
    } cases[] = {{"", "", "发射"},
                 {"C.UTF-8", "", "发射"},
                 {"en_US.UTF-8", "", "LAUNCH"},
                 {"fr_FR.UTF-8", "", "发射"},
                 {"en_GB.UTF-8", "zh", "发射"},
                 {"zh_CN.UTF-8", "en", "LAUNCH"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " / " + c.stored);
        std::filesystem::remove_all(dir);
        std::vector<std::pair<std::string, std::string>> prefs;
        if (*c.stored) prefs.emplace_back(Strings::kLanguageKey, std::string("string:") + c.stored);
        Boot(prefs, c.locale);
        EXPECT_EQ(TextOf(kLaunchTitle), c.launch);
        EXPECT_EQ(LabelsShowingIds(), std::vector<std::string>{});
        // Detection alone stores nothing: the save keeps only what the player chose.
        EXPECT_EQ(SaveManager::GetString(SaveKey(Strings::kLanguageKey), ""), c.stored);
    }
}

TEST_F(Language, SwitchingInTheSettingsShowsAtOnceAndIsKeptAcrossARestart) {
    Boot();
    ASSERT_EQ(TextOf(kLaunchTitle), "发射");
    Tap(kLanguageSettings + "OpenButton");
    Step(40);
    ASSERT_TRUE(SettingsOpen());
    EXPECT_EQ(TextOf(kLanguageSettings + "Popup/Panel/Language/Button/Value"), "中文");

    Tap(kLanguageSettings + "Popup/Panel/Language/Button");
    Step(40);
    EXPECT_EQ(Strings::Language(), "en");
    EXPECT_EQ(SaveManager::GetString(SaveKey(Strings::kLanguageKey), ""), "en");
    // Built labels, composed labels and the popup itself, which opens again over the garage.
    EXPECT_EQ(TextOf(kLaunchTitle), "LAUNCH");
    EXPECT_EQ(TextOf("UI/Screens/Ingame/Experience/Level/Text"), "Lv. 1");
    EXPECT_TRUE(SettingsOpen());
    EXPECT_EQ(TextOf(kLanguageSettings + "Popup/Panel/Title"), "Settings");
    EXPECT_EQ(TextOf(kLanguageSettings + "Popup/Panel/Language/Button/Value"), "English");

    // The choice is the player's: a restart on a Chinese system keeps it.
    Boot({}, "zh_CN.UTF-8");
    EXPECT_EQ(TextOf(kLaunchTitle), "LAUNCH");

    // And back.
    Tap(kLanguageSettings + "OpenButton");
    Step(40);
    Tap(kLanguageSettings + "Popup/Panel/Language/Button");
    Step(40);
    EXPECT_EQ(TextOf(kLaunchTitle), "发射");
    EXPECT_EQ(SaveManager::GetString(SaveKey(Strings::kLanguageKey), ""), "zh");
}
