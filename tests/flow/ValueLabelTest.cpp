// Labels bound to live values and the screen bases' sub-elements, on a bare engine.
#include <gtest/gtest.h>

#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/RootUIBase.h"
#include "game/core/SaveManager.h"
#include "game/core/SubUISlider.h"
#include "game/core/SubUIText.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/IntValueTextSetter.h"
#include "game/economy/LongValueTextSetter.h"
#include "platform/MemoryPrefsStore.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;
using Orrinth::Scripts::UIRoots::RootUIBase;

namespace {

// Checks that a text label follows the live value it is bound to, and that a screen writes to its
// sub-elements and switches its canvas by game state. Each test builds a small object tree by hand
// on a bare engine, then changes a value, raises an event or calls a setter and reads the
// component back. The fixture binds an in-memory store and clears the event manager before the
// engine is made, and undoes this after the engine is gone, because both are reached through
// static calls and would carry over into the next test.
struct Labels : ::testing::Test {
    platform::MemoryPrefsStore store;
    std::unique_ptr<engine::Engine> eng;
    void SetUp() override {
        SaveManager::Bind(&store);
        EventManager::Destroy();
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // The engine goes first, so that its objects are torn down while the event manager and the
        // bound store are still there.
        eng.reset();
        EventManager::Destroy();
        SaveManager::Bind(nullptr);
    }
    // A label object as the screens build it: text, its sub-element, then the setter, under
    // an inactive holder so the setter wakes only once it is configured (Show).
    template <class Setter, class Value>
    Setter* MakeLabel(Value& value, engine::Text*& text) {
        engine::GameObject* host = engine::NewObject("Host");
        host->SetActive(false);
        engine::GameObject* go = engine::NewObject("Label", host->transform());
        text = go->AddComponent<engine::Text>();
        go->AddComponent<SubUIText>();
        auto* setter = go->AddComponent<Setter>();
        // The setter holds the address of the caller's value, so the value has to outlive the
        // label.
        setter->variable = &value;
        return setter;
    }
    // Relies on the tree MakeLabel builds: the parent of the label is the holder that was left
    // inactive.
    static engine::GameObject* Host(engine::Component* setter) {
        return setter->transform()->parent()->gameObject();
    }
};

}  // namespace

// Each row sets the saved level, wakes one label and compares its whole text. With isUserLevel the
// bound value is ignored: a stored level of 4 and a value of 40 give "等级 5".
TEST_F(Labels, ShowsPrefixValuePostfixInEachForm) {
    struct Case {
        const char* prefix;
        const char* postfix;
        bool lettered, userLevel;
        int64_t value;
        int storedLevel;
        std::string expected;
    } cases[] = {
        {"+", "", true, false, 1234, 0, "+" + CurrencyManager::GetLetteredCurrency(1234)},
        {"", " 钻", true, false, 25'000'000, 0,
         CurrencyManager::GetLetteredCurrency(25'000'000) + " 钻"},
        {"等级 ", "", false, false, 77, 3, "等级 77"},
        {"", "", false, false, 1234, 0, "1234"},
        // The player's level + 1, whatever the value says.
        {"", "", false, true, 40, 0, "1"},
        {"等级 ", "", false, true, 40, 4, "等级 5"},
    };
    for (const Case& c : cases) {
        // The level is stored before the holder is activated, because the text is expected as soon
        // as the label wakes.
        SaveManager::SetInt(SaveManager::UserLevel, c.storedLevel);
        LongValue value("shown", LiveValueType::Runtime, 0, c.value);
        engine::Text* text = nullptr;
        auto* setter = MakeLabel<LongValueTextSetter>(value, text);
        engine::GameObject* host = Host(setter);
        setter->prefix = c.prefix;
        setter->postfix = c.postfix;
        setter->isLetteredCurrency = c.lettered;
        setter->isUserLevel = c.userLevel;
        host->SetActive(true);
        EXPECT_EQ(text->text, c.expected) << "value " << c.value;
        host->SetActive(false);
        // The frame lets the destruction finish before value, which is local to this pass of the
        // loop, goes out of scope.
        engine::Destroy(host);
        eng->Frame(1.f / 60);
    }
}

// Text written by hand serves as a marker here: if it survives a step, the setter did not write;
// if it is gone, it did.
TEST_F(Labels, FollowsTheValueOnlyWhileEnabled) {
    IntValue value("shown", LiveValueType::Runtime, 0, 3);
    engine::Text* text = nullptr;
    auto* setter = MakeLabel<IntValueTextSetter>(value, text);
    setter->postfix = "m";
    Host(setter)->SetActive(true);
    EXPECT_EQ(text->text, "3m");
    value.SetValue(12);
    EXPECT_EQ(text->text, "12m");
    text->text = "scribbled";
    // The value is already 12, so the marker can only vanish if an equal write also notifies the
    // listeners.
    value.SetValue(12);
    EXPECT_EQ(text->text, "12m") << "the same value written again rewrites the label";

    // Disabling removes the listener, so the change to 40 passes unseen. Enabling must therefore
    // read the value itself, not wait for the next change.
    setter->SetEnabled(false);
    EXPECT_EQ(value.ListenerCount(), 0u);
    value.SetValue(40);
    EXPECT_EQ(text->text, "12m") << "a disabled label keeps its last text";
    setter->SetEnabled(true);
    EXPECT_EQ(text->text, "40m") << "and is refreshed when enabled again";
    // An animated notice must not switch the label off for good: the plain change to 41 that
    // follows is still shown.
    setter->OnValueChanged(true);
    value.SetValue(41);
    EXPECT_EQ(text->text, "41m");
    text->text = "tweened";
    setter->OnValueChanged(true);
    EXPECT_EQ(text->text, "tweened") << "an animated change is left to the animation";

    engine::Destroy(Host(setter));
    eng->Frame(1.f / 60);
    EXPECT_EQ(value.ListenerCount(), 0u) << "a destroyed label no longer listens";
}

// A sub-element is reached when its object is a direct child, has the given name and carries the
// requested component kind. The first half writes to two that match; the second half misses on
// kind, name or depth and expects nothing to change.
TEST_F(Labels, ScreenAddressesItsDirectSubElementsByNameAndKind) {
    engine::GameObject* go = engine::NewObject("Screen");
    go->AddComponent<engine::Canvas>();
    auto* screen = go->AddComponent<RootUIBase>();
    screen->gameState = GameState::Success;
    engine::GameObject* label = engine::NewObject("Title", go->transform());
    auto* text = label->AddComponent<engine::Text>();
    label->AddComponent<SubUIText>();
    engine::GameObject* bar = engine::NewObject("Progress", go->transform());
    auto* slider = bar->AddComponent<engine::Slider>();
    bar->AddComponent<SubUISlider>();
    // Not a direct child: not addressable.
    engine::GameObject* deep = engine::NewObject("Deep", bar->transform());
    auto* deepText = deep->AddComponent<engine::Text>();
    deep->AddComponent<SubUIText>();
    // A second sub-element with a taken name is refused; the first keeps the name.
    engine::GameObject* twin = engine::NewObject("Title", go->transform());
    auto* twinText = twin->AddComponent<engine::Text>();
    twin->AddComponent<SubUIText>();
    // Called once the whole tree stands, so the nested label and the second "Title" are present
    // when the screen is initialized.
    screen->Initialize();

    screen->SetSubValue<std::string, engine::Text>("Title", "成绩");
    screen->SetSubValue<float, engine::Slider>("Progress", 0.25f);
    EXPECT_EQ(text->text, "成绩");
    EXPECT_EQ(twinText->text, "");
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);

    // "Title" exists but is a text, and "Progress" exists but is a slider. Each call has one half
    // right and must still leave both alone, so the bar stays at 0.25 and does not go to 0.9.
    screen->SetSubValue<float, engine::Slider>("Title", 0.9f);
    screen->SetSubValue<std::string, engine::Text>("Progress", "nope");
    screen->SetSubValue<std::string, engine::Text>("Missing", "nope");
    screen->SetSubValue<std::string, engine::Text>("Deep", "nope");
    EXPECT_EQ(text->text, "成绩");
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(deepText->text, "");
}

// Drives the screen with raised state changes alone. Success comes up twice in the steps, so that
// showing again after a hide is covered as well as the first show.
TEST_F(Labels, ScreenIsShownExactlyInItsStateAndLeftAloneBeforeTheFirstChange) {
    engine::GameObject* go = engine::NewObject("Screen");
    auto* canvas = go->AddComponent<engine::Canvas>();
    auto* screen = go->AddComponent<RootUIBase>();
    screen->gameState = GameState::Success;
    screen->Initialize();
    EXPECT_TRUE(canvas->enabled()) << "untouched before the first state change";
    const struct {
        GameState state;
        bool shown;
    } steps[] = {{GameState::Ingame, false},
                 {GameState::Success, true},
                 {GameState::Fail, false},
                 {GameState::Success, true},
                 {GameState::Pregame, false}};
    for (const auto& s : steps) {
        EventManager::OnGameStateChanged.Raise(s.state);
        EXPECT_EQ(canvas->enabled(), s.shown) << static_cast<int>(s.state);
    }
    // Nothing is compared after this. The test passes if the last event runs without touching the
    // destroyed screen.
    engine::Destroy(go);
    eng->Frame(1.f / 60);
    EventManager::OnGameStateChanged.Raise(GameState::Success);  // must not reach the dead screen
}
