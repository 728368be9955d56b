#include "game/content/ScreensScene.h"

#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/ClaimArcLayout.h"
#include "game/content/GameAssets.h"
#include "game/content/UiLayout.h"
#include "game/core/Strings.h"
#include "game/core/SubUIText.h"
#include "game/economy/ClaimArcController.h"
#include "game/economy/LetteredValueText.h"
#include "game/economy/LongValueTextSetter.h"
#include "game/flow/FailUI.h"
#include "game/flow/IngameUI.h"
#include "game/flow/PregameUI.h"
#include "game/flow/SuccessUI.h"
#include "game/ui/Palette.h"

using namespace engine;
using namespace Orrinth::Scripts::UIRoots;

namespace {

using ui::AddImage;
using ui::Caption;
using ui::Palette;
using ui::Stretch;
using ui::Widget;

// Layout on the 1080 x 1920 reference canvas of a phone held upright: the result panel in the
// upper half, the reward arc and its buttons in the lower half within reach of the thumb.
const Color kScreensDim{0.02f, 0.03f, 0.08f, 0.72f};

Button* ScreensPlainButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos,
                           Vec2 size, Color color, const std::string& caption, float fontSize) {
    RectTransform* rt = Widget(name, parent, anchor, pos, size);
    AddImage(rt, "rounded", color, true);
    Caption("Caption", rt->transform(), Vec2(0, 0), size, fontSize, caption)->effects =
        Palette::kOnButton;
    return rt->gameObject()->AddComponent<Button>();
}

// ---- pre-game: a tap anywhere starts -------------------------------------------------------

void BuildPregame(Transform* screen) {
    auto* ui = screen->gameObject()->GetComponent<PregameUI>();
    RectTransform* area = Stretch("TapArea", screen);
    AddImage(area, "", kScreensDim, true);
    Caption("Caption", area->transform(), Vec2(0, -520), Vec2(900, 140), 84,
            Strings::Get("pregame.tap_to_start"));
    auto* tap = area->gameObject()->AddComponent<Button>();
    tap->transition = ButtonTransition::None;
    if (ui) tap->onClick.AddListener([ui] { ui->TapToPlaySkip(); }, ui);
}

// ---- success: result panel and reward arc ---------------------------------------------------

// One result row: an icon, a caption and the counted-up amount.
Text* ResultRow(const std::string& name, Transform* panel, float y, const std::string& icon,
                Color amountColor) {
    RectTransform* row = Widget(name, panel, Vec2(0.5f, 0.5f), Vec2(0, y), Vec2(780, 130));
    AddImage(row, "rounded", Palette::kPanelRow);
    RectTransform* iconRt =
        Widget("Icon", row->transform(), Vec2(0.5f, 0.5f), Vec2(-300, 0), Vec2(96, 96));
    AddImage(iconRt, icon, Color::White());
    return Caption("Amount", row->transform(), Vec2(60, 0), Vec2(560, 110), 72, "0", amountColor,
                   TextAlignment::MiddleLeft);
}

RectTransform* BuildCompletePanel(SuccessUI* ui, Transform* screen) {
    RectTransform* panel =
        Widget("CompletePanel", screen, Vec2(0.5f, 0.5f), Vec2(0, 370), Vec2(900, 800));
    AddImage(panel, "rounded", Palette::kPanel);
    Text* headline = Caption("CompleteText", panel->transform(), Vec2(0, 320), Vec2(840, 130), 92,
                             Strings::Get("success.title"), Palette::kGold);
    Text* caption = Caption("ScoreLabel", panel->transform(), Vec2(0, 195), Vec2(700, 70), 50,
                            Strings::Get("success.score"), Palette::kSoft);
    Text* score = Caption("Score", panel->transform(), Vec2(0, 105), Vec2(800, 120), 104, "0m");
    Text* earn = ResultRow("Earnings", panel->transform(), -85, "coin", Palette::kGold);
    Text* diamonds =
        ResultRow("Diamonds", panel->transform(), -250, "diamond", Color{0.55f, 0.85f, 1, 1});
    if (ui) {
        ui->completeText = headline;
        ui->scoreTxt_Label = caption;
        ui->scoreTxt = score;
        ui->earnTxt = earn;
        ui->diamondText = diamonds;
        ui->completePanel = panel;
    }
    return panel;
}

// The five zones sit on a fan above the needle's pivot: x2 | x3 | x4 | x3 | x2, left to right.
// A needle at a positive angle points right (its z angle is the negative of the angle).
// The success screen's arc: the claim button is a direct child of the screen, drawn over the
// arc's lower part.
ClaimArcController* ScreensBuildArc(Transform* screen) {
    ClaimArcLayout layout;
    layout.position = Vec2(0, -470);
    layout.claimParent = screen;
    layout.claimPosition = Vec2(0, -665);
    return BuildClaimArc(screen, layout);
}

void BuildSuccess(Transform* screen) {
    auto* ui = screen->gameObject()->GetComponent<SuccessUI>();
    AddImage(Stretch("Dim", screen), "", kScreensDim, true);

    // The balance across the top, so the player sees the earnings land.
    RectTransform* balance =
        Widget("Balance", screen, Vec2(0.5f, 1), Vec2(0, -110), Vec2(420, 100));
    AddImage(balance, "rounded", Palette::kPanelRow);
    RectTransform* coin =
        Widget("Icon", balance->transform(), Vec2(0.5f, 0.5f), Vec2(-150, 0), Vec2(80, 80));
    AddImage(coin, "coin", Color::White());
    Text* amount = balance->gameObject()->AddComponent<Text>();
    amount->fontSize = 58;
    amount->color = Palette::kGold;
    amount->raycastTarget = false;
    balance->gameObject()->AddComponent<SubUIText>()->component = amount;
    // A claim's gain counts up here while its coins fly in, and on in the garage after.
    auto* setter = balance->gameObject()->AddComponent<LetteredValueText>();
    setter->text = amount;
    setter->prefix = "   ";
    setter->value = &GameAssets::Instance().Long("totalCurrency");

    BuildCompletePanel(ui, screen);
    ClaimArcController* arc = ScreensBuildArc(screen);
    if (ui) {
        ui->claimMultiplier = arc;
        arc->onClaim.AddListener([ui](int m) { ui->ClaimButton(m); }, ui);
    }
}

// ---- fail: a header that slides through and a retry button ---------------------------------

void BuildFail(Transform* screen) {
    auto* ui = screen->gameObject()->GetComponent<FailUI>();
    AddImage(Stretch("Dim", screen), "", kScreensDim, true);
    RectTransform* header =
        Widget("Header", screen, Vec2(0.5f, 1), Vec2(-2500, -788), Vec2(900, 280));
    AddImage(header, "rounded", Palette::kOrange);
    Caption("Caption", header->transform(), Vec2(0, 20), Vec2(860, 150), 110,
            Strings::Get("fail.title"));
    Caption("Hint", header->transform(), Vec2(0, -85), Vec2(860, 60), 44,
            Strings::Get("fail.hint"));
    Button* retry =
        ScreensPlainButton("RetryButton", screen, Vec2(0.5f, 0.5f), Vec2(0, -380), Vec2(560, 170),
                           Palette::kGreen, Strings::Get("fail.retry"), 70);
    if (ui) {
        ui->header = header;
        ui->retryButton = retry->gameObject()->GetComponent<RectTransform>();
        retry->onClick.AddListener([ui] { ui->RetryButton(); }, ui);
    }
}

}  // namespace

void BuildScreens(InstanceManager::Managers&, Transform* screens) {
    if (!screens) return;
    // The level scene opens on the garage: the other screens are built hidden, and from the
    // first state change on each screen follows the game state.
    for (const char* hidden : {"Pregame", "Success", "Fail"})
        if (Transform* t = screens->Find(hidden))
            if (auto* canvas = t->gameObject()->GetComponent<Canvas>()) canvas->SetEnabled(false);
    if (Transform* t = screens->Find("Pregame")) BuildPregame(t);
    if (Transform* t = screens->Find("Success")) BuildSuccess(t);
    if (Transform* t = screens->Find("Fail")) BuildFail(t);
    if (Transform* t = screens->Find("Ingame"))
        if (auto* ingame = t->gameObject()->GetComponent<IngameUI>())
            if (Transform* settings = t->Find("SettingsButton"))
                ingame->settingsBtn = settings->gameObject();
}
