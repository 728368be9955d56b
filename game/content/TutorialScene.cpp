#include "game/content/TutorialScene.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/ContentFile.h"
#include "game/content/GameAssets.h"
#include "game/flow/Managers.h"
#include "game/garage/ClickHandCustom.h"
#include "game/garage/TutorialManager.h"
#include "game/ui/Palette.h"

using namespace engine;
using nlohmann::json;
using ui::Palette;

namespace {

// The tutorial draws above every screen: blockers first, the hand and its prompt on top.
constexpr int kPreventOrder = 50;
constexpr int kCloseOrder = 51;
constexpr int kHandOrder = 60;
// The hand sprite's fingertip, as a fraction of the sprite (the hand points up).
const Vec2 kFingertip{54.f / 128.f, 116.f / 128.f};
const Color kBubble{1, 1, 1, 0.95f};

json ReadTutorialJson() {
    const auto& dir = GameAssets::Instance().contentDir;
    const auto file =
        (dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir) / "tutorial.json";
    std::stringstream ss;
    ss << ContentFile::Text(dir, "tutorial.json");
    json doc = json::parse(ss.str(), nullptr, false);
    if (!doc.is_object()) {
        Log::Error(Format("%s is not a JSON object; the tutorial shows no prompts", file.c_str()));
        return json::object();
    }
    return doc;
}

bool IsNumbers(const json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const auto& x : v)
        if (!x.is_number()) return false;
    return true;
}

Vec2 ReadVec2(const json& obj, const char* key, Vec2 fallback) {
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    const json& v = obj[key];
    if (!IsNumbers(v, 2)) {
        Log::Warn(Format("tutorial.json: \"%s\" should be two numbers; (%g, %g) used", key,
                         static_cast<double>(fallback.x), static_cast<double>(fallback.y)));
        return fallback;
    }
    return Vec2(v[0].get<float>(), v[1].get<float>());
}

Color TutorialReadColor(const json& obj, const char* key, Color fallback) {
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    const json& v = obj[key];
    if (!IsNumbers(v, 4)) {
        Log::Warn(Format("tutorial.json: \"%s\" should be four numbers (r, g, b, a)", key));
        return fallback;
    }
    return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

const json& TutorialMember(const json& obj, const char* key) {
    static const json empty = json::object();
    if (!obj.is_object() || !obj.contains(key) || !obj[key].is_object()) return empty;
    return obj[key];
}

std::vector<TutorialManager::Prompt> ReadPrompts(const json& doc, Vec2 defaultPosition) {
    std::vector<TutorialManager::Prompt> out(static_cast<size_t>(TutorialStates::Idle) + 1);
    for (auto& prompt : out) prompt.position = defaultPosition;
    if (!doc.contains("prompts")) return out;
    const json& list = doc["prompts"];
    if (!list.is_array()) {
        Log::Warn("tutorial.json: \"prompts\" should be a list; the tutorial shows no prompts");
        return out;
    }
    for (const auto& p : list) {
        TutorialStates s{};
        if (!p.is_object() || !p.contains("state") || !p["state"].is_string() ||
            !TryParse(p["state"].get<std::string>(), s) || !p.contains("text") ||
            !p["text"].is_string()) {
            Log::Warn(
                "tutorial.json: a prompt needs a step name \"state\" and a \"text\"; skipped");
            continue;
        }
        auto& prompt = out[static_cast<size_t>(s)];
        prompt.text = p["text"].get<std::string>();
        if (p.contains("rotation") && p["rotation"].is_number())
            prompt.rotation = p["rotation"].get<float>();
        prompt.position = ReadVec2(p, "position", defaultPosition);
    }
    return out;
}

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
GameObject* Blocker(const std::string& name, Transform* parent, const json& spec) {
    RectTransform* rt = TutorialWidget(name, parent, ReadVec2(spec, "position", Vec2(0, 0)),
                                       ReadVec2(spec, "size", Vec2(0, 0)));
    TutorialPicture(rt, "rounded", TutorialReadColor(spec, "color", Color{0, 0, 0, 0.45f}), true);
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

}  // namespace

void BuildTutorial(InstanceManager::Managers& managers, Transform* uiRoot) {
    const json doc = ReadTutorialJson();
    const json& handSpec = TutorialMember(doc, "hand");
    const json& promptSpec = TutorialMember(doc, "prompt");
    const json& blockers = TutorialMember(doc, "blockers");

    GameObject* root = NewObject("Tutorial", uiRoot);
    auto* tutorial = root->AddComponent<TutorialManager>();
    tutorial->prompts = ReadPrompts(doc, ReadVec2(promptSpec, "position", Vec2(0, -440)));

    // Blockers over the cockpit buttons and the upgrade controls.
    Canvas* prevent = OverlayCanvas("TutorialPreventCanvas", root->transform(), kPreventOrder);
    Transform* preventT = prevent->transform();
    tutorial->modulePrevent =
        Blocker("ModulePrevent", preventT, TutorialMember(blockers, "modulePrevent"));
    tutorial->liftOffPrevent =
        Blocker("LiftOffPrevent", preventT, TutorialMember(blockers, "liftOffPrevent"));
    tutorial->incomePrevent =
        Blocker("IncomePrevent", preventT, TutorialMember(blockers, "incomePrevent"));
    // The close blocker has a canvas of its own, switched with it.
    Canvas* close = OverlayCanvas("ClosePreventCanvas", root->transform(), kCloseOrder);
    tutorial->closePrevent =
        Blocker("ClosePrevent", close->transform(), TutorialMember(blockers, "closePrevent"));
    close->SetEnabled(false);

    // The hand's canvas: the prompt bubble, the steering arrow and the hand itself. Nothing on
    // it takes a touch, so the hand never covers the control it points at.
    Canvas* handCanvas = OverlayCanvas("HandCanvas", root->transform(), kHandOrder);
    Transform* handT = handCanvas->transform();

    RectTransform* prompt =
        TutorialWidget("Prompt", handT, ReadVec2(promptSpec, "position", Vec2(0, -440)),
                       ReadVec2(promptSpec, "size", Vec2(520, 130)));
    TutorialPicture(prompt, "rounded", kBubble, false);
    // The bubble's tail points up; the garage steps turn the bubble over so it points down at
    // the cockpit (the label turns with it and so stays upright).
    const Vec2 bubble = prompt->sizeDelta();
    RectTransform* tail =
        TutorialWidget("Tail", prompt->transform(), Vec2(0, 0.5f * bubble.y + 22), Vec2(70, 48));
    TutorialPicture(tail, "arrow", kBubble, false);
    RectTransform* labelRt = TutorialWidget("Text", prompt->transform(), Vec2(0, 0), bubble);
    auto* label = labelRt->gameObject()->AddComponent<Text>();
    label->fontSize = promptSpec.contains("fontSize") && promptSpec["fontSize"].is_number()
                          ? promptSpec["fontSize"].get<float>()
                          : 66.f;
    label->color = Palette::kInk;
    label->raycastTarget = false;
    tutorial->tutorialText = label;

    const Vec2 swerve = ReadVec2(handSpec, "swervePositon", Vec2(0, -150));
    RectTransform* arrows = TutorialWidget(
        "SwerveArrow", handT, swerve + ReadVec2(handSpec, "swerveArrowOffset", Vec2(0, 140)),
        Vec2(520, 90));
    for (int side : {-1, 1}) {
        RectTransform* a = TutorialWidget(side < 0 ? "Left" : "Right", arrows->transform(),
                                          Vec2(220.f * static_cast<float>(side), 0), Vec2(90, 90));
        TutorialPicture(a, "arrow", Palette::kGold, false);
        a->transform()->SetLocalEulerAngles(Vec3(0, 0, side < 0 ? 90.f : -90.f));
    }
    RectTransform* bar = TutorialWidget("Bar", arrows->transform(), Vec2(0, 0), Vec2(360, 22));
    TutorialPicture(bar, "rounded", Palette::kGold, false);
    arrows->gameObject()->SetActive(false);

    const Vec2 handSize = ReadVec2(handSpec, "size", Vec2(190, 190));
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
    if (handSpec.contains("slotHandPosition") && handSpec["slotHandPosition"].is_array()) {
        for (const auto& p : handSpec["slotHandPosition"]) {
            if (!IsNumbers(p, 2)) {
                Log::Warn("tutorial.json: a slot hand position should be two numbers; (0, 0) used");
                click->slotHandPosition.emplace_back(0, 0);
                continue;
            }
            click->slotHandPosition.emplace_back(p[0].get<float>(), p[1].get<float>());
        }
    }
    click->rocketBosterPosition = ReadVec2(handSpec, "rocketBosterPosition", Vec2(0, 200));
    click->buyButtonPositon = ReadVec2(handSpec, "buyButtonPositon", Vec2(0, -760));
    click->goButtonPositon = ReadVec2(handSpec, "goButtonPositon", Vec2(340, -760));
    click->upgradeButtonPositon = ReadVec2(handSpec, "upgradeButtonPositon", Vec2(-420, 420));
    click->holdForSpeedPositon = ReadVec2(handSpec, "holdForSpeedPositon", Vec2(0, -150));
    click->swervePositon = swerve;
    click->incomePosition = ReadVec2(handSpec, "incomePosition", Vec2(0, 120));
    handCanvas->SetEnabled(false);
    tutorial->clickHand = click;

    managers.tutorialManager = tutorial;
}
