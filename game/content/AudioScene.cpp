#include "game/content/AudioScene.h"

#include <string>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/UiLayout.h"
#include "game/flow/GarageOnlyWidget.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageSettingController.h"
#include "game/services/PopupController.h"
#include "game/services/SettingsBoolElement.h"
#include "game/services/SettingsToggleController.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/core/Strings.h"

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
using ui::Stretch;
using ui::Widget;

namespace {

// The settings button sits on the right edge under the upgrade button.
const Vec2 kOpenButtonPos{-120, -560};
constexpr float kOpenButtonSize = 150;
constexpr float kPanelWidth = 820;
constexpr float kPanelHeight = 940;

const Color kAudioCard{0.95f, 0.96f, 1, 1};
const Color kAudioRow{0.82f, 0.87f, 0.98f, 1};
const Color kAudioInk{0.1f, 0.13f, 0.28f, 1};
const Color kAudioButton{0.25f, 0.3f, 0.5f, 0.92f};
// The switch widget is square; its sprite fills the middle band, about twice as wide as high.
constexpr float kSwitchSize = 190;
const Color kClose{0.93f, 0.2f, 0.2f, 1};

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

engine::AudioSource* Source(const std::string& name, Transform* parent, bool loop) {
    auto* source = engine::NewObject(name, parent)->AddComponent<engine::AudioSource>();
    source->loop = loop;
    return source;
}

// One row of the popup: the setting's name and its toggle.
void ToggleRow(const std::string& name, Transform* panel, float y, const std::string& caption,
               SettingsBoolElement* element) {
    RectTransform* row = Widget(name, panel, Vec2(0.5f, 0.5f), Vec2(0, y), Vec2(700, 190));
    AddImage(row, "rounded", kAudioRow);
    AudioLabel("Caption", row->transform(), Vec2(-100, 0), Vec2(360, 120), 64, kAudioInk, caption,
               TextAlignment::MiddleLeft);
    // The switch: its sprite draws the track and the knob; "开" / "关" sits beside the knob.
    RectTransform* toggleRt = Widget("Toggle", row->transform(), Vec2(0.5f, 0.5f), Vec2(240, 0),
                                     Vec2(kSwitchSize, kSwitchSize));
    auto* toggle = toggleRt->gameObject()->AddComponent<SettingsToggleController>();
    toggle->element = element;
    toggle->activeImage = AddImage(toggleRt, element->GetSprite(), Color::White(), true);
    toggle->stateText = AudioLabel("State", toggleRt->transform(), Vec2(0, 0), Vec2(90, 90), 44,
                                   Color::White(), "");
    toggle->stateTextOffset = kSwitchSize * 0.23f;
    toggle->offTextColor = kAudioInk;
    auto* button = toggleRt->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([toggle] { toggle->OnTouchOccured(); }, toggle);
}

// The language row: its name and a button naming the language in use; a touch moves on.
void LanguageRow(Transform* panel, float y, PopupController* popup) {
    RectTransform* row = Widget("Language", panel, Vec2(0.5f, 0.5f), Vec2(0, y), Vec2(700, 190));
    AddImage(row, "rounded", kAudioRow);
    AudioLabel("Caption", row->transform(), Vec2(-100, 0), Vec2(360, 120), 64, kAudioInk,
               Strings::Get("settings.language"), TextAlignment::MiddleLeft);
    RectTransform* buttonRt = Widget("Button", row->transform(), Vec2(0.5f, 0.5f), Vec2(200, 0),
                                     Vec2(260, 120));
    AddImage(buttonRt, "rounded", kAudioButton, true);
    auto* language = buttonRt->gameObject()->AddComponent<LanguageSettingController>();
    language->popup = popup;
    language->valueText = AudioLabel("Value", buttonRt->transform(), Vec2(0, 0), Vec2(240, 110),
                                     52, Color::White(), Strings::Get("language.name"));
    auto* button = buttonRt->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([language] { language->OnTouchOccured(); }, language);
}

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
    RectTransform* dim = Stretch("Dim", popupRt->transform());
    AddImage(dim, "", Color{0, 0, 0, 0.62f}, true);
    auto* dimButton = dim->gameObject()->AddComponent<Button>();

    RectTransform* panelRt = Widget("Panel", popupRt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0),
                                    Vec2(kPanelWidth, kPanelHeight));
    AddImage(panelRt, "rounded", kAudioCard, true);
    panelRt->transform()->SetLocalScale(Vec3(0, 0, 0));
    auto* popup = panelRt->gameObject()->AddComponent<PopupController>();
    popup->type = PopupType::Settings;
    popup->enclosingCanvas = canvas;
    Transform* panelT = panelRt->transform();
    AudioLabel("Title", panelT, Vec2(0, 370), Vec2(600, 110), 76, kAudioInk, Strings::Get("settings.title"));
    ToggleRow("Sound", panelT, 170, Strings::Get("settings.sound"), &soundSetting);
    ToggleRow("Vibration", panelT, -50, Strings::Get("settings.vibration"), &vibrationSetting);
    LanguageRow(panelT, -270, popup);

    RectTransform* closeRt =
        Widget("CloseButton", panelT, Vec2(1, 1), Vec2(-70, -70), Vec2(110, 110));
    AddImage(closeRt, "circle", kClose, true);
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
    openRt->gameObject()->AddComponent<GarageOnlyWidget>();
    // The open button stays under the popup's dimmer.
    popupRt->transform()->SetAsLastSibling();
}

}  // namespace

void BuildAudio(InstanceManager::Managers&, engine::Transform* ingameScreen) {
    SettingsBoolElement& soundSetting = SettingsBoolElement::Asset(SettingsElementType::Sound);
    SettingsBoolElement& vibrationSetting =
        SettingsBoolElement::Asset(SettingsElementType::Vibration);

    GameObject* audio = engine::NewObject("Audio");
    auto* manager = audio->AddComponent<AudioManager>();
    manager->effectSource = Source("Effects", audio->transform(), false);
    manager->musicSource = Source("Music", audio->transform(), false);
    manager->boosterSource = Source("Booster", audio->transform(), true);
    manager->music = {"music/0", "music/1"};
    manager->sound = &soundSetting;
    auto* gated = audio->AddComponent<SoundAndHapticManager>();
    gated->soundElement = &soundSetting;
    gated->hapticElement = &vibrationSetting;

    if (ingameScreen) BuildSettings(ingameScreen);
}
