#include "game/content/TutorialScene.h"

#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/ContentFile.h"
#include "game/content/GameAssets.h"
#include "game/content/TutorialContent.h"
#include "game/core/Managers.h"
#include "game/garage/ClickHandCustom.h"
#include "game/garage/TutorialManager.h"
#include "game/ui/Palette.h"

using namespace engine;
using ui::Palette;

namespace {

// The tutorial draws above every screen: blockers first, the hand and its prompt on top.
constexpr int kPreventOrder = 50;
constexpr int kCloseOrder = 51;
constexpr int kHandOrder = 60;
// The hand sprite's fingertip, as a fraction of the sprite (the hand points up).
const Vec2 kFingertip{54.f / 128.f, 116.f / 128.f};
const Color kBubble{1, 1, 1, 0.95f};

RectTransform* TutorialWidget(const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
                              Vec2 pivot = Vec2(0.5f, 0.5f)) {
    GameObject* go = NewObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

Image* TutorialPicture(RectTransform* rt, const std::string& sprite, Color color, bool raycast) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

Canvas* OverlayCanvas(const std::string& name, Transform* parent, int order) {
    GameObject* go = NewObject(name, parent);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    return canvas;
}

// A blocker: an overlay that takes the touches over the controls it covers; it starts hidden.
GameObject* Blocker(const std::string& name, Transform* parent, const TutorialBlocker& blocker) {
    RectTransform* rt = TutorialWidget(name, parent, blocker.position, blocker.size);
    TutorialPicture(rt, "rounded", blocker.color, true);
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

}  // namespace

void BuildTutorial(InstanceManager::Managers& managers, Transform* uiRoot,
                   const TutorialSettings& settings) {
    GameObject* root = NewObject("Tutorial", uiRoot);
    auto* tutorial = root->AddComponent<TutorialManager>();
    tutorial->prompts = settings.prompts;
    tutorial->wallet = managers.wallet;
    tutorial->gameState = &GameAssets::Instance().gameState.state;

    // Blockers over the cockpit buttons and the upgrade controls.
    Canvas* prevent = OverlayCanvas("TutorialPreventCanvas", root->transform(), kPreventOrder);
    Transform* preventT = prevent->transform();
    tutorial->modulePrevent = Blocker("ModulePrevent", preventT, settings.modulePrevent);
    tutorial->liftOffPrevent = Blocker("LiftOffPrevent", preventT, settings.liftOffPrevent);
    tutorial->incomePrevent = Blocker("IncomePrevent", preventT, settings.incomePrevent);
    // The close blocker has a canvas of its own, switched with it.
    Canvas* close = OverlayCanvas("ClosePreventCanvas", root->transform(), kCloseOrder);
    tutorial->closePrevent = Blocker("ClosePrevent", close->transform(), settings.closePrevent);
    close->SetEnabled(false);

    // The hand's canvas: the prompt bubble, the steering arrow and the hand itself. Nothing on
    // it takes a touch, so the hand never covers the control it points at.
    Canvas* handCanvas = OverlayCanvas("HandCanvas", root->transform(), kHandOrder);
    Transform* handT = handCanvas->transform();

    RectTransform* prompt =
        TutorialWidget("Prompt", handT, settings.promptPosition, settings.promptSize);
    TutorialPicture(prompt, "rounded", kBubble, false);
    // The bubble's tail points up; the garage steps turn the bubble over so it points down at
    // the cockpit (the label turns with it and so stays upright).
    const Vec2 bubble = prompt->sizeDelta();
    RectTransform* tail =
        TutorialWidget("Tail", prompt->transform(), Vec2(0, 0.5f * bubble.y + 22), Vec2(70, 48));
    TutorialPicture(tail, "arrow", kBubble, false);
    RectTransform* labelRt = TutorialWidget("Text", prompt->transform(), Vec2(0, 0), bubble);
    auto* label = labelRt->gameObject()->AddComponent<Text>();
    label->fontSize = settings.promptFontSize;
    label->color = Palette::kInk;
    label->raycastTarget = false;
    tutorial->tutorialText = label;

    const Vec2 swerve = settings.swerve;
    RectTransform* arrows =
        TutorialWidget("SwerveArrow", handT, swerve + settings.swerveArrowOffset, Vec2(520, 90));
    for (int side : {-1, 1}) {
        RectTransform* a = TutorialWidget(side < 0 ? "Left" : "Right", arrows->transform(),
                                          Vec2(220.f * static_cast<float>(side), 0), Vec2(90, 90));
        TutorialPicture(a, "arrow", Palette::kGold, false);
        a->transform()->SetLocalEulerAngles(Vec3(0, 0, side < 0 ? 90.f : -90.f));
    }
    RectTransform* bar = TutorialWidget("Bar", arrows->transform(), Vec2(0, 0), Vec2(360, 22));
    TutorialPicture(bar, "rounded", Palette::kGold, false);
    arrows->gameObject()->SetActive(false);

    const Vec2 handSize = settings.handSize;
    RectTransform* hand = TutorialWidget("Hand", handT, Vec2(0, 0), handSize, kFingertip);
    auto* click = hand->gameObject()->AddComponent<ClickHandCustom>();
    RectTransform* released = TutorialWidget("Released", hand->transform(), Vec2(0, 0), handSize);
    released->SetAnchors(kFingertip, kFingertip);
    released->SetPivot(kFingertip);
    TutorialPicture(released, "hand", Color::White(), false);
    // Pressed: the hand a little smaller and darker, with a ripple under the fingertip.
    RectTransform* pressed = TutorialWidget("Pressed", hand->transform(), Vec2(0, 0), handSize);
    pressed->SetAnchors(kFingertip, kFingertip);
    pressed->SetPivot(kFingertip);
    RectTransform* ripple =
        TutorialWidget("Ripple", pressed->transform(), Vec2(0, 0), Vec2(110, 110));
    ripple->SetAnchors(kFingertip, kFingertip);
    TutorialPicture(ripple, "ring", Color{1, 1, 1, 0.85f}, false);
    RectTransform* pressedHand =
        TutorialWidget("Hand", pressed->transform(), Vec2(0, -6), handSize * 0.88f, kFingertip);
    pressedHand->SetAnchors(kFingertip, kFingertip);
    TutorialPicture(pressedHand, "hand", Color{0.85f, 0.85f, 0.85f, 1}, false);
    pressed->gameObject()->SetActive(false);

    click->Released = released->gameObject();
    click->Pressed = pressed->gameObject();
    click->swerveArrow = arrows->gameObject();
    click->rectTransform = hand;
    click->canvas = handCanvas;
    click->slotHandPosition = settings.slotHandPosition;
    click->rocketBosterPosition = settings.rocketBooster;
    click->buyButtonPositon = settings.buyButton;
    click->goButtonPositon = settings.goButton;
    click->upgradeButtonPositon = settings.upgradeButton;
    click->holdForSpeedPositon = settings.holdForSpeed;
    click->swervePositon = swerve;
    click->incomePosition = settings.income;
    handCanvas->SetEnabled(false);
    tutorial->clickHand = click;

    managers.tutorialManager = tutorial;
}
