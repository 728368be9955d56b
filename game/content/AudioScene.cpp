/*
 * Builds the sound objects and, when there is a screen to hold it, the settings popup with the
 * button that opens it. BuildAudio creates the audio sources and gives both sound components the
 * setting elements that the popup's toggles also use, so a switch and the players it governs work
 * on the same setting. BuildSettings makes the PopupController before the rows and listeners,
 * because the language row, the close button and the dimmer all need its pointer.
 */
#include "game/content/AudioScene.h"

#include <string>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/content/TextSizeSteps.h"
#include "game/content/UiLayout.h"
#include "game/core/Strings.h"
#include "game/flow/GarageOnlyWidget.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageSettingController.h"
#include "game/services/PopupController.h"
#include "game/services/SettingsBoolElement.h"
#include "game/services/SettingsToggleController.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/services/TextSizeSetting.h"
#include "game/ui/Palette.h"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAlignment;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using ui::AddImage;
using ui::Palette;
using ui::Stretch;
using ui::Widget;

namespace {

// The settings button sits on the right edge under the upgrade button.
const Vec2 kOpenButtonPos{-120, -560};
// With the centre 120 in from the right edge, a width of 150 leaves 120 - 75 = 45 units free
// beside the button.
constexpr float kOpenButtonSize = 150;
constexpr float kPanelWidth = 820;
// Has to hold the title and four rows: the rows' centres run from 255 to -375, so the last one
// ends at -375 - 95 = -470, 45 above the panel's bottom at -515. A further row needs a taller
// panel and new positions.
constexpr float kPanelHeight = 1030;

const Color kAudioButton{0.25f, 0.3f, 0.5f, 0.92f};
// The switch widget is square; its sprite fills the middle band, about twice as wide as high.
constexpr float kSwitchSize = 190;

// Labels never take touches, so a touch on a caption reaches the plate or button beneath it. The
// text is copied once, at build time; a later change of language does not reach a label by itself.
Text* AudioLabel(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, float fontSize,
                 Color color, const std::string& text,
                 TextAlignment align = TextAlignment::MiddleCenter) {
    RectTransform* rt = Widget(name, parent, Vec2(0.5f, 0.5f), pos, size);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->fontSize = fontSize;
    label->alignment = align;
    label->color = color;
    label->raycastTarget = false;
    label->text = text;
    return label;
}

// Gives each source an object of its own, so that effects, music and booster can play side by side
// with separate loop settings.
engine::AudioSource* Source(const std::string& name, Transform* parent, bool loop) {
    auto* source = engine::NewObject(name, parent)->AddComponent<engine::AudioSource>();
    source->loop = loop;
    return source;
}

// One row of the popup: the setting's name and its toggle.
void ToggleRow(const std::string& name, Transform* panel, float y, const std::string& caption,
               SettingsBoolElement* element) {
    RectTransform* row = Widget(name, panel, Vec2(0.5f, 0.5f), Vec2(0, y), Vec2(700, 190));
    AddImage(row, "rounded", Palette::kCardRow);
    AudioLabel("Caption", row->transform(), Vec2(-100, 0), Vec2(360, 120), 64, Palette::kInk,
               caption, TextAlignment::MiddleLeft);
    // The switch: its sprite draws the track and the knob; "开" / "关" sits beside the knob.
    RectTransform* toggleRt = Widget("Toggle", row->transform(), Vec2(0.5f, 0.5f), Vec2(240, 0),
                                     Vec2(kSwitchSize, kSwitchSize));
    auto* toggle = toggleRt->gameObject()->AddComponent<SettingsToggleController>();
    toggle->element = element;
    // The first sprite comes from the element's present state, so the switch is right before any
    // touch. The image takes touches because the button on the same object depends on it.
    toggle->activeImage = AddImage(toggleRt, element->GetSprite(), Color::White(), true);
    toggle->stateText = AudioLabel("State", toggleRt->transform(), Vec2(0, 0), Vec2(90, 90), 44,
                                   Color::White(), "");
    toggle->stateText->effects = Palette::kOnScene;  // on the switch's painted track
    // The offset follows the switch's size: 190 * 0.23 = 43.7 units. Changing kSwitchSize moves
    // the text along with the painted track.
    toggle->stateTextOffset = kSwitchSize * 0.23f;
    toggle->offTextColor = Palette::kInk;
    auto* button = toggleRt->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([toggle] { toggle->OnTouchOccured(); }, toggle);
}

// The text size row: its name and one button per step, the chosen one green.
void TextSizeRow(Transform* panel, float y) {
    RectTransform* row = Widget("TextSize", panel, Vec2(0.5f, 0.5f), Vec2(0, y), Vec2(700, 190));
    AddImage(row, "rounded", Palette::kCardRow);
    AudioLabel("Caption", row->transform(), Vec2(-215, 0), Vec2(130, 120), 64, Palette::kInk,
               Strings::Get("settings.text_size"), TextAlignment::MiddleLeft);
    auto* setting = row->gameObject()->AddComponent<TextSizeSetting>();
    // The number of buttons comes from the loaded list, not from the code. An empty list leaves
    // the row with its caption alone, since the loop below then builds nothing.
    setting->steps = LoadTextSizeSteps(GameAssets::Instance().contentDir);
    setting->chosenColor = Palette::kGreen;
    setting->otherColor = Palette::kCard;
    setting->chosenTextColor = Palette::kWhite;
    setting->otherTextColor = Palette::kInk;
    const int count = static_cast<int>(setting->steps.size());
    // Up to three buttons across the row's right part; more steps share it.
    const float left = -135, right = 335, gap = 10;
    // The gaps are taken off before sharing. Three steps give (470 - 20) / 3 = 150 each, with
    // centres at -60, 100 and 260, the last ending at 335; two steps give 230 each, with centres
    // at -20 and 220.
    const float width =
        (right - left - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float x = left + width * 0.5f + (width + gap) * static_cast<float>(i);
        RectTransform* stepRt = Widget("Step" + std::to_string(i), row->transform(),
                                       Vec2(0.5f, 0.5f), Vec2(x, 0), Vec2(width, 110));
        // Images and labels are appended in step order, so one index means the same step in all
        // three lists and in Choose.
        setting->stepImages.push_back(AddImage(stepRt, "rounded", Palette::kCard, true));
        setting->stepLabels.push_back(
            AudioLabel("Caption", stepRt->transform(), Vec2(0, 0), Vec2(width - 10, 100), 52,
                       Palette::kInk, Strings::Get(setting->steps[static_cast<size_t>(i)].name)));
        auto* button = stepRt->gameObject()->AddComponent<Button>();
        // The index is captured by value; a reference to the loop variable would be dangling by
        // the time of a touch.
        button->onClick.AddListener([setting, i] { setting->Choose(i); }, setting);
    }
}

// The language row: its name and a button naming the language in use; a touch moves on.
void LanguageRow(Transform* panel, float y, PopupController* popup) {
    RectTransform* row = Widget("Language", panel, Vec2(0.5f, 0.5f), Vec2(0, y), Vec2(700, 190));
    AddImage(row, "rounded", Palette::kCardRow);
    AudioLabel("Caption", row->transform(), Vec2(-100, 0), Vec2(360, 120), 64, Palette::kInk,
               Strings::Get("settings.language"), TextAlignment::MiddleLeft);
    RectTransform* buttonRt =
        Widget("Button", row->transform(), Vec2(0.5f, 0.5f), Vec2(200, 0), Vec2(260, 120));
    AddImage(buttonRt, "rounded", kAudioButton, true);
    auto* language = buttonRt->gameObject()->AddComponent<LanguageSettingController>();
    // The language controller is handed the popup it sits in, so the popup must be built before
    // this row.
    language->popup = popup;
    language->valueText = AudioLabel("Value", buttonRt->transform(), Vec2(0, 0), Vec2(240, 110), 52,
                                     Color::White(), Strings::Get("language.name"));
    auto* button = buttonRt->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([language] { language->OnTouchOccured(); }, language);
}

// Puts the popup and its open button side by side under one root, so that the button stays outside
// the canvas that is switched off while the popup is closed.
void BuildSettings(Transform* ingameScreen) {
    SettingsBoolElement& soundSetting = SettingsBoolElement::Asset(SettingsElementType::Sound);
    SettingsBoolElement& vibrationSetting =
        SettingsBoolElement::Asset(SettingsElementType::Vibration);

    RectTransform* root = Stretch("Settings", ingameScreen);
    Transform* rootT = root->transform();

    // The popup on its own canvas, switched on only while it is open.
    RectTransform* popupRt = Stretch("Popup", rootT);
    auto* canvas = popupRt->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetEnabled(false);
    // Added before the panel so that it lies behind it. Its button gets a listener only further
    // down, once the popup exists.
    RectTransform* dim = Stretch("Dim", popupRt->transform());
    AddImage(dim, "", Color{0, 0, 0, 0.62f}, true);
    auto* dimButton = dim->gameObject()->AddComponent<Button>();

    RectTransform* panelRt = Widget("Panel", popupRt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0),
                                    Vec2(kPanelWidth, kPanelHeight));
    // The panel takes touches itself; otherwise a touch between the rows would fall through to the
    // dimmer and close the popup.
    AddImage(panelRt, "rounded", Palette::kCard, true);
    // At zero scale the panel stays invisible even with its canvas on, so opening has to bring
    // back both the canvas and the scale.
    panelRt->transform()->SetLocalScale(Vec3(0, 0, 0));
    auto* popup = panelRt->gameObject()->AddComponent<PopupController>();
    popup->type = PopupType::Settings;
    popup->enclosingCanvas = canvas;
    Transform* panelT = panelRt->transform();
    AudioLabel("Title", panelT, Vec2(0, 430), Vec2(600, 110), 76, Palette::kInk,
               Strings::Get("settings.title"));
    // Rows are 190 high and their centres 210 apart, which leaves 20 units between neighbours.
    ToggleRow("Sound", panelT, 255, Strings::Get("settings.sound"), &soundSetting);
    ToggleRow("Vibration", panelT, 45, Strings::Get("settings.vibration"), &vibrationSetting);
    TextSizeRow(panelT, -165);
    LanguageRow(panelT, -375, popup);

    // Anchored to the panel's corner, so it follows a change of panel size; 70 - 55 leaves 15
    // units to both edges.
    RectTransform* closeRt =
        Widget("CloseButton", panelT, Vec2(1, 1), Vec2(-70, -70), Vec2(110, 110));
    AddImage(closeRt, "circle", Palette::kRed, true);
    AudioLabel("Cross", closeRt->transform(), Vec2(0, 4), Vec2(110, 110), 64, Color::White(), "×");
    auto* close = closeRt->gameObject()->AddComponent<Button>();
    close->onClick.AddListener([popup] { popup->ClosePopup(true); }, popup);
    dimButton->onClick.AddListener([popup] { popup->ClosePopup(true); }, popup);

    // The button that opens it: a white cog on a round plate.
    RectTransform* openRt = Widget("OpenButton", rootT, Vec2(1, 1), kOpenButtonPos,
                                   Vec2(kOpenButtonSize, kOpenButtonSize));
    AddImage(openRt, "circle", kAudioButton, true);
    AddImage(Widget("Gear", openRt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(112, 112)),
             "gear", Color::White());
    auto* open = openRt->gameObject()->AddComponent<Button>();
    open->onClick.AddListener([popup] { popup->OpenPopup(true); }, popup);
    // Sits on the open button's own object, not on the root it shares with the popup.
    openRt->gameObject()->AddComponent<GarageOnlyWidget>();
    // The open button stays under the popup's dimmer.
    popupRt->transform()->SetAsLastSibling();
}

}  // namespace

// The managers parameter is unnamed because nothing here uses it. A null screen is allowed and
// gives the audio objects without any settings UI.
void BuildAudio(InstanceManager::Managers&, engine::Transform* ingameScreen) {
    SettingsBoolElement& soundSetting = SettingsBoolElement::Asset(SettingsElementType::Sound);
    SettingsBoolElement& vibrationSetting =
        SettingsBoolElement::Asset(SettingsElementType::Vibration);

    GameObject* audio = engine::NewObject("Audio");
    auto* manager = audio->AddComponent<AudioManager>();
    manager->effectSource = Source("Effects", audio->transform(), false);
    manager->musicSource = Source("Music", audio->transform(), false);
    // Only the booster source loops; the music source plays a track once, as there are two to
    // choose from.
    manager->boosterSource = Source("Booster", audio->transform(), true);
    manager->music = {"music/0", "music/1"};
    manager->sound = &soundSetting;
    auto* gated = audio->AddComponent<SoundAndHapticManager>();
    // The same element as the manager's, so one sound switch governs both components.
    gated->soundElement = &soundSetting;
    gated->hapticElement = &vibrationSetting;

    if (ingameScreen) BuildSettings(ingameScreen);
}
