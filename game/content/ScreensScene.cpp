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
#include "game/content/GameAssets.h"
#include "game/content/UiLayout.h"
#include "game/core/LongValueTextSetter.h"
#include "game/core/SubUIText.h"
#include "game/flow/ClaimArcController.h"
#include "game/flow/FailUI.h"
#include "game/flow/IngameUI.h"
#include "game/flow/PregameUI.h"
#include "game/flow/SuccessUI.h"

using namespace engine;
using namespace Orrinth::Scripts::UIRoots;

namespace {

using ui::Stretch;
using ui::AddImage;
using ui::Widget;

// Layout on the 1080 x 1920 reference canvas of a phone held upright: the result panel in the
// upper half, the reward arc and its buttons in the lower half within reach of the thumb.
const Color kDim{0.02f, 0.03f, 0.08f, 0.72f};
const Color kPanel{0.1f, 0.13f, 0.24f, 0.96f};
const Color kRow{0.17f, 0.21f, 0.36f, 1};
const Color kGold{1, 0.86f, 0.3f, 1};
const Color kGreen{0.2f, 0.72f, 0.32f, 1};
const Color kOrange{0.96f, 0.42f, 0.14f, 1};
const Color kZoneLow{0.32f, 0.38f, 0.58f, 1};
const Color kSoft{0.75f, 0.8f, 0.92f, 1};

Text* Label(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, float fontSize,
            const std::string& text, Color color = Color::White(),
            TextAlignment align = TextAlignment::MiddleCenter) {
    RectTransform* rt = Widget(name, parent, Vec2(0.5f, 0.5f), pos, size);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->fontSize = fontSize;
    label->alignment = align;
    label->raycastTarget = false;
    label->text = text;
    label->color = color;
    return label;
}

Button* PlainButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                    Color color, const std::string& caption, float fontSize) {
    RectTransform* rt = Widget(name, parent, anchor, pos, size);
    AddImage(rt, "rounded", color, true);
    Label("Caption", rt->transform(), Vec2(0, 0), size, fontSize, caption);
    return rt->gameObject()->AddComponent<Button>();
}

Animator* NotReadyAnimator(GameObject* go) {
    auto* animator = go->AddComponent<Animator>();
    animator->AddState("Idle");
    animator->AddState("NotReady", 0.5f, "Idle");
    animator->AddTransition("", "NotReady", "NotReady");
    return animator;
}

// ---- pre-game: a tap anywhere starts -------------------------------------------------------

void BuildPregame(Transform* screen) {
    auto* ui = screen->gameObject()->GetComponent<PregameUI>();
    RectTransform* area = Stretch("TapArea", screen);
    AddImage(area, "", kDim, true);
    Label("Caption", area->transform(), Vec2(0, -520), Vec2(900, 140), 84, "点击开始");
    auto* tap = area->gameObject()->AddComponent<Button>();
    tap->transition = ButtonTransition::None;
    if (ui) tap->onClick.AddListener([ui] { ui->TapToPlaySkip(); }, ui);
}

// ---- success: result panel and reward arc ---------------------------------------------------

// One result row: an icon, a caption and the counted-up amount.
Text* ResultRow(const std::string& name, Transform* panel, float y, const std::string& icon,
                Color amountColor) {
    RectTransform* row = Widget(name, panel, Vec2(0.5f, 0.5f), Vec2(0, y), Vec2(780, 130));
    AddImage(row, "rounded", kRow);
    RectTransform* iconRt =
        Widget("Icon", row->transform(), Vec2(0.5f, 0.5f), Vec2(-300, 0), Vec2(96, 96));
    AddImage(iconRt, icon, Color::White());
    return Label("Amount", row->transform(), Vec2(60, 0), Vec2(560, 110), 72, "0", amountColor,
                 TextAlignment::MiddleLeft);
}

RectTransform* BuildCompletePanel(SuccessUI* ui, Transform* screen) {
    RectTransform* panel =
        Widget("CompletePanel", screen, Vec2(0.5f, 0.5f), Vec2(0, 370), Vec2(900, 800));
    AddImage(panel, "rounded", kPanel);
    Text* headline = Label("CompleteText", panel->transform(), Vec2(0, 320), Vec2(840, 130), 92,
                           "飞行成功", kGold);
    Text* caption =
        Label("ScoreLabel", panel->transform(), Vec2(0, 195), Vec2(700, 70), 50, "成绩", kSoft);
    Text* score = Label("Score", panel->transform(), Vec2(0, 105), Vec2(800, 120), 104, "0m");
    Text* earn = ResultRow("Earnings", panel->transform(), -85, "coin", kGold);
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
ClaimArcController* BuildArc(Transform* screen) {
    RectTransform* arcRt = Widget("Arc", screen, Vec2(0.5f, 0.5f), Vec2(0, -470), Vec2(960, 760));
    AddImage(arcRt, "rounded", kPanel);
    auto* arc = arcRt->gameObject()->AddComponent<ClaimArcController>();
    arc->speed = 2.6f;
    arc->remoteNoThanksDelay = &GameAssets::Instance().RemoteFloat("remoteNoThanksDelay");

    Label("Title", arcRt->transform(), Vec2(0, 340), Vec2(860, 70), 46, "停在中间奖励更多", kSoft);
    const Vec2 pivotPos(0, -80);
    const float radius = 330;
    struct Zone {
        int index;
        float centre;  // degrees, positive to the right
        float width;   // degrees
        const char* caption;
    } zones[] = {{0, -30.5f, 15, "x2"},
                 {2, -15.35f, 15.3f, "x3"},
                 {4, 0, 15.4f, "x4"},
                 {3, 15.35f, 15.3f, "x3"},
                 {1, 30.5f, 15, "x2"}};
    for (const Zone& z : zones) {
        const float rad = z.centre * 3.14159265f / 180.f;
        const float chord = 2 * radius * std::sin(z.width * 3.14159265f / 360.f) - 6;
        RectTransform* rt = Widget(
            "Zone" + std::to_string(z.index), arcRt->transform(), Vec2(0.5f, 0.5f),
            pivotPos + Vec2(radius * std::sin(rad), radius * std::cos(rad)), Vec2(chord, 100));
        rt->transform()->SetLocalEulerAngles(Vec3(0, 0, -z.centre));
        arc->multipliers[static_cast<size_t>(z.index)] = AddImage(rt, "rounded", kZoneLow);
        Label("Caption", rt->transform(), Vec2(0, 0), Vec2(chord, 90), 50, z.caption,
              Color{0.08f, 0.1f, 0.2f, 1});
    }
    RectTransform* pivot =
        Widget("Pivot", arcRt->transform(), Vec2(0.5f, 0.5f), pivotPos, Vec2(10, 10));
    RectTransform* needle =
        Widget("Needle", pivot->transform(), Vec2(0.5f, 0.5f), Vec2(0, 130), Vec2(64, 260));
    AddImage(needle, "arrow", kGold);
    RectTransform* hub =
        Widget("Hub", arcRt->transform(), Vec2(0.5f, 0.5f), pivotPos, Vec2(70, 70));
    AddImage(hub, "circle", kGold);
    arc->cursorPivot = pivot->transform();

    // The claim button shows what the zone under the needle would pay. It is a direct child
    // of the screen, drawn over the arc's lower part.
    Button* claim = PlainButton("ClaimButton", screen, Vec2(0.5f, 0.5f), Vec2(0, -665),
                                Vec2(620, 150), kGreen, "", 58);
    arc->claimButton = claim;
    arc->targetText = claim->transform()->Find("Caption")->gameObject()->GetComponent<Text>();
    arc->textFormat = "领取 {0}";
    arc->targetText->text = "领取";
    RectTransform* badge =
        Widget("AdBadge", claim->transform(), Vec2(1, 1), Vec2(-30, -30), Vec2(64, 64));
    AddImage(badge, "circle", kOrange);
    Label("Play", badge->transform(), Vec2(0, 0), Vec2(64, 64), 30, "▶");
    arc->notReadyAnimator = NotReadyAnimator(claim->gameObject());
    claim->onClick.AddListener([arc] { arc->PressedClaim(); }, arc);

    Button* noThanks =
        PlainButton("NoThanksButton", arcRt->transform(), Vec2(0.5f, 0.5f), Vec2(0, -328),
                    Vec2(360, 90), Color{1, 1, 1, 0.08f}, "不用了", 46);
    noThanks->transform()->Find("Caption")->gameObject()->GetComponent<Text>()->color = kSoft;
    arc->noThanksButton = noThanks;
    noThanks->onClick.AddListener([arc] { arc->PressedNoThanks(); }, arc);
    return arc;
}

void BuildSuccess(Transform* screen) {
    auto* ui = screen->gameObject()->GetComponent<SuccessUI>();
    AddImage(Stretch("Dim", screen), "", kDim, true);

    // The balance across the top, so the player sees the earnings land.
    RectTransform* balance =
        Widget("Balance", screen, Vec2(0.5f, 1), Vec2(0, -110), Vec2(420, 100));
    AddImage(balance, "rounded", kRow);
    RectTransform* coin =
        Widget("Icon", balance->transform(), Vec2(0.5f, 0.5f), Vec2(-150, 0), Vec2(80, 80));
    AddImage(coin, "coin", Color::White());
    Text* amount = balance->gameObject()->AddComponent<Text>();
    amount->fontSize = 58;
    amount->color = kGold;
    amount->raycastTarget = false;
    balance->gameObject()->AddComponent<SubUIText>()->component = amount;
    auto* setter = balance->gameObject()->AddComponent<LongValueTextSetter>();
    setter->variable = &GameAssets::Instance().Long("totalCurrency");
    setter->prefix = "   ";
    setter->isLetteredCurrency = true;

    BuildCompletePanel(ui, screen);
    ClaimArcController* arc = BuildArc(screen);
    if (ui) {
        ui->claimMultiplier = arc;
        arc->onClaim.AddListener([ui](int m) { ui->ClaimButton(m); }, ui);
    }
}

// ---- fail: a header that slides through and a retry button ---------------------------------

void BuildFail(Transform* screen) {
    auto* ui = screen->gameObject()->GetComponent<FailUI>();
    AddImage(Stretch("Dim", screen), "", kDim, true);
    RectTransform* header =
        Widget("Header", screen, Vec2(0.5f, 1), Vec2(-2500, -788), Vec2(900, 280));
    AddImage(header, "rounded", kOrange);
    Label("Caption", header->transform(), Vec2(0, 20), Vec2(860, 150), 110, "失败");
    Label("Hint", header->transform(), Vec2(0, -85), Vec2(860, 60), 44, "再试一次");
    Button* retry = PlainButton("RetryButton", screen, Vec2(0.5f, 0.5f), Vec2(0, -380),
                                Vec2(560, 170), kGreen, "重试", 70);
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
