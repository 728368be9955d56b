// The real level scene laid out at phone and desktop sizes: on every screen the player sees, no
// two separate groups of controls overlap, every control stays inside the safe area, nothing in
// flight covers the rocket, and the tutorial's bubble stays clear of what its step points at.
//
// A group is the topmost widget under the screen's full-screen holders (a panel with all its
// children, a button with its caption, a popup's window). Full-screen pictures (dims, vignettes,
// tap areas) are backgrounds; a dim that takes touches makes a modal popup, and then only what
// is drawn above it counts. The toast, the collected caption and the tutorial's blockers are
// left out, and the tutorial's hand may sit on the control under its fingertip and nowhere else.
// ORBIT_LAYOUT_DUMP=1 prints every drawn box of a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/TextSizeSteps.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/Strings.h"
#include "game/core/TextFit.h"
#include "game/core/TutorialStates.h"
#include "game/economy/OfflineEarningManager.h"
#include "game/economy/QuitTime.h"
#include "game/economy/UserLevel.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/garage/ClickHandCustom.h"
#include "game/services/TextSizeSetting.h"
#include "game/ui/Contrast.h"
#include "platform/Clock.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using Orrinth::Manager::EventManager;

namespace {

// The safe area of a notched phone: the status bar and notch at the top, the home bar at the
// bottom, as fractions of the screen height.
constexpr float kSafeTop = 0.03f;
constexpr float kSafeBottom = 0.02f;
// Overlaps and overhangs smaller than this (screen pixels) are rounding, not layout.
constexpr float kSlack = 1.5f;
constexpr float kDt = 1.f / 30;
const platform::DateTime kNow{2026, 12, 23, 17, 7, 30};

const std::string kIngame = "UI/Screens/Ingame/";
const std::string kHand = "UI/Tutorial/HandCanvas/Hand";
const std::string kPrompt = "UI/Tutorial/HandCanvas/Prompt";

// Known layout faults not mended yet: the check prints them as open instead of failing, so
// the list shows what is left. Each entry is a row name ("" for every row) and a path part.
struct Open {
    const char* row;
    const char* path;
    const char* why;
};
const std::vector<Open> kOpen = {};

const Open* OpenFault(const std::string& row, const std::string& message) {
    for (const Open& o : kOpen)
        if ((!*o.row || row == o.row) && message.find(o.path) != std::string::npos) return &o;
    return nullptr;
}

// Fails with `message`, or prints it when it is a known open fault.
void Report(const std::string& row, const std::string& message) {
    if (const Open* o = OpenFault(row, message)) {
        std::printf("[ open     ] %s (%s)\n", message.c_str(), o->why);
        return;
    }
    ADD_FAILURE() << message;
}

struct Size {
    int w, h;
};

// One drawn picture or label: its on-screen box and the group it belongs to.
struct Item {
    std::string path;
    std::string group;
    Rect box;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    float pixelsPerUnit = 1;  // screen pixels per local unit of the widget
};

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    out = Rect{x0, y0, x1 - x0, y1 - y0};
    return x1 - x0 > kSlack && y1 - y0 > kSlack;
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << std::lround(r.xMin()) << ".." << std::lround(r.xMax()) << " x "
      << std::lround(r.yMin()) << ".." << std::lround(r.yMax()) << "]";
    return s.str();
}

// The ink of a label rather than its box: glyphs are about a font size wide (Latin digits and
// letters a little more than half), lines 1.2 font sizes apart, placed by the alignment.
Rect TextInk(engine::Text& text, const Rect& box, float scale) {
    const std::string plain = text.PlainText();
    float widest = 0, line = 0;
    int lines = 1;
    for (size_t i = 0; i < plain.size();) {
        const unsigned char c = static_cast<unsigned char>(plain[i]);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            ++i;
            continue;
        }
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        line += len == 1 ? 0.56f : 1.f;
        i += static_cast<size_t>(len);
    }
    widest = std::max(widest, line);
    // The player's text size grows the ink; the renderer keeps it inside the box.
    const float size = text.fontSize * engine::Text::sizeScale * scale;
    const float w = std::min(box.width, widest * size);
    const float h = std::min(box.height, static_cast<float>(lines) * 1.2f * size);
    const int a = static_cast<int>(text.alignment);
    const int col = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
    const float x = col == 0 ? box.xMin() : col == 1 ? box.center().x - w / 2 : box.xMax() - w;
    const float y = row == 0 ? box.yMax() - h : row == 1 ? box.center().y - h / 2 : box.yMin();
    return Rect{x, y, w, h};
}

// Whether a label's text fits its box once wrapped as the renderer wraps it (at spaces, between
// CJK characters): "" when it does, else what sticks out. Labels that size their runs with tags
// are left to the picture check.
std::string Overflow(const engine::Text& text, const Rect& box, float scale) {
    if (text.text.find("<size") != std::string::npos) return "";
    const std::string plain = text.PlainText();
    const float em = text.fontSize * scale;
    if (!(em > 0)) return "";
    const float width = box.width / em, height = box.height / em;
    float widestWord = 0;
    const int lines = WrappedLines(plain, 1.f, width, &widestWord);  // in em
    std::ostringstream out;
    if (widestWord > width * 1.04f)
        out << "a word " << widestWord << " em wide in a box " << width << " em wide";
    else if (static_cast<float>(lines) * 1.2f > height * 1.1f + 0.25f)
        out << lines << " lines in a box " << height << " em high";
    return out.str();
}

// Whether a label shows a string id ("planet.moon") instead of its text.
bool ShowsAnId(const std::string& plain) {
    static const std::regex id(R"([a-z]+\.[a-z][a-z0-9_]*)");
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), id);
         it != std::sregex_iterator(); ++it)
        if (Strings::Knows(it->str())) return true;
    return false;
}

struct Layout : ::testing::Test {
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    engine::Engine* eng = nullptr;
    Size size{540, 960};
    std::string language = Strings::kDefaultLanguage;  // the language the game is played in
    std::vector<std::string> overflows;  // labels whose text does not fit, found by Collect()

    void SetUp() override {
        game.beforeLoad = [this] { Strings::SetLanguage(language); };
        platform::Clock::SetNow([] { return kNow; });
        OfflineEarningManager::checkedThisLaunch = false;
        UserLevel::level = 0;
        UserLevel::experience = 0;
    }
    void TearDown() override {
        game.Close();
        engine::Text::sizeScale = 1;
        Strings::SetLanguage(Strings::kDefaultLanguage);
        platform::Clock::SetNow({});
        UserLevel::level = 0;
        UserLevel::experience = 0;
    }
    void Boot() {
        // The boot scene's game manager drives the screens; it loads the level scene itself.
        game.Boot({.scene = 0, .frames = 1, .dt = kDt, .width = size.w, .height = size.h});
        eng = &game.engine();
        if (!Find("Managers")) eng->LoadScene(1);
        Step(1.5f);
    }
    void Step(float seconds) { game.Step(std::max(1, static_cast<int>(seconds / kDt + 0.5f))); }
    engine::GameObject* Find(const std::string& path) const { return eng->Find(path); }
    engine::RectTransform* Widget(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<engine::RectTransform>() : nullptr;
    }
    // A tap on a widget's centre, as a finger does it.
    void Tap(const std::string& path) {
        engine::RectTransform* rt = Widget(path);
        ASSERT_NE(rt, nullptr) << path;
        const Vec2 p = rt->ScreenRect().center();
        eng->input.Feed(true, p);
        Step(kDt);
        eng->input.Feed(false, p);
        Step(kDt);
    }
    void HoldOnHand() {
        engine::RectTransform* hand = Widget(kHand);
        ASSERT_NE(hand, nullptr);
        eng->input.Feed(true, hand->screenPosition());
    }
    // Holds where the tutorial teaches to hold (its hand's hold point).
    void HoldWhereTaught() {
        engine::GameObject* go = Find(kHand);
        auto* hand = go ? go->GetComponent<ClickHandCustom>() : nullptr;
        engine::GameObject* canvasGo = Find("UI/Tutorial/HandCanvas");
        auto* canvas = canvasGo ? canvasGo->GetComponent<engine::Canvas>() : nullptr;
        ASSERT_TRUE(hand && canvas);
        const Vec2 centre(static_cast<float>(size.w) / 2, static_cast<float>(size.h) / 2);
        eng->input.Feed(true, centre + hand->holdForSpeedPositon * canvas->scaleFactor());
    }
    RocketController* Rocket() const {
        auto* m = InstanceManager::Managers::instance;
        return m && m->rocketManager ? m->rocketManager->rocketController : nullptr;
    }
    // The rocket's mesh bounds through the main camera, as a screen box.
    bool RocketBox(Rect& out) const {
        RocketController* rocket = Rocket();
        engine::Camera* camera = engine::Camera::main();
        if (!rocket || !camera) return false;
        return ScreenBox(rocket->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(),
                         *camera, true, out);
    }
    // A scene object's renderers through the main camera, as a screen box.
    // An empty mount shows no mesh: its hidden highlight marks where a part goes.
    bool WorldBox(const std::string& path, Rect& out) const {
        engine::GameObject* go = Find(path);
        engine::Camera* camera = engine::Camera::main();
        if (!go || !camera) return false;
        auto renderers = go->GetComponentsInChildren<engine::MeshRenderer>();
        if (renderers.empty()) renderers = go->GetComponentsInChildren<engine::MeshRenderer>(true);
        return ScreenBox(renderers, *camera, false, out);
    }
    // The screen box of the renderers' bounds through `camera` (only enabled ones when asked);
    // false when none lies in front of the camera.
    static bool ScreenBox(const std::vector<engine::MeshRenderer*>& renderers,
                          engine::Camera& camera, bool enabledOnly, Rect& out) {
        bool any = false;
        Vec2 lo(INFINITY), hi(-INFINITY);
        for (auto* mr : renderers) {
            if (!mr->mesh || (enabledOnly && !mr->enabled())) continue;
            const engine::Bounds b = mr->bounds();
            for (int i = 0; i < 8; ++i) {
                const Vec3 c =
                    b.center + b.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
                const Vec3 s = camera.WorldToScreenPoint(c);
                if (s.z <= 0) continue;
                lo = glm::min(lo, Vec2(s));
                hi = glm::max(hi, Vec2(s));
                any = true;
            }
        }
        out = Rect::MinMax(lo, hi);
        return any;
    }

    // Everything the overlay draws this frame, in drawing order, grouped.
    std::vector<Item> Collect() {
        overflows.clear();
        std::vector<engine::Canvas*> canvases;
        for (engine::Canvas* c : eng->FindObjectsOfType<engine::Canvas>())
            if (c->enabled() && c->renderMode == engine::RenderMode::ScreenSpaceOverlay &&
                c->isRootCanvas())
                canvases.push_back(c);
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
        std::vector<Item> items;
        for (engine::Canvas* c : canvases)
            Walk(c->transform(), c->transform(), c->scaleFactor(), items);
        return items;
    }

    bool FullScreen(const Rect& r) const {
        return r.width >= 0.9f * static_cast<float>(size.w) &&
               r.height >= 0.9f * static_cast<float>(size.h);
    }

    // The group of a widget: its topmost ancestor below the canvas that is not a full-screen
    // holder.
    std::string GroupOf(engine::Transform* t, engine::Transform* root) const {
        engine::Transform* group = t;
        for (engine::Transform* p = t; p && p != root; p = p->parent()) {
            auto* rt = p->gameObject()->GetComponent<engine::RectTransform>();
            if (!rt) break;
            if (!FullScreen(rt->ScreenRect())) group = p;
        }
        return group->gameObject()->Path();
    }

    void Walk(engine::Transform* t, engine::Transform* root, float scale, std::vector<Item>& out) {
        engine::GameObject* go = t->gameObject();
        if (!go->activeSelf()) return;
        if (auto* nested = go->GetComponent<engine::Canvas>(); nested && !nested->enabled()) return;
        auto* rt = go->GetComponent<engine::RectTransform>();
        for (const auto& c : go->components()) {
            if (!c->enabled() || !rt) continue;
            if (auto* image = engine::ComponentCast<engine::Image>(c.get())) {
                if (image->drawColor().a <= 0.02f) continue;
                const Rect r = rt->ScreenRect();
                if (!(r.width > 0.5f) || !(r.height > 0.5f)) continue;
                out.push_back({go->Path(), GroupOf(t, root), r, image});
            } else if (auto* text = engine::ComponentCast<engine::Text>(c.get())) {
                if (text->drawColor().a <= 0.02f || text->PlainText().empty()) continue;
                const Rect r = rt->ScreenRect();
                if (!(r.width > 0.5f) || !(r.height > 0.5f)) continue;
                const float s = r.width / std::max(1e-3f, rt->rect().width);
                out.push_back(
                    {go->Path(), GroupOf(t, root), TextInk(*text, r, s * 1.f), nullptr, text, s});
                if (ShowsAnId(text->PlainText()))
                    overflows.push_back(go->Path() + " shows the string id \"" + text->PlainText() +
                                        "\"");
                if (std::string o = Overflow(*text, r, s); !o.empty())
                    overflows.push_back(go->Path() + " \"" + text->PlainText() + "\": " + o);
                (void)scale;
            }
        }
        for (engine::Transform* child : t->children()) Walk(child, root, scale, out);
    }
};

bool Starts(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// What one screen row checks beyond the overlaps and the safe area.
struct Checks {
    bool rocket = false;                // nothing over the rocket
    std::vector<std::string> mustShow;  // paths that have to be drawn for the row to mean anything
    std::vector<std::string> worldTargets;  // 3D objects the tutorial's bubble must leave clear
    // Groups drawn as one on purpose (a button on its dial).
    std::vector<std::pair<std::string, std::string>> together = {};
};

struct Row {
    const char* screen;
    std::function<void(Layout&)> prefs;
    std::function<void(Layout&)> act;
    Checks checks;
};

void Finished(Layout& t, int planet) {
    t.store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
    t.store.SetInt("is_rocket_unlocked_1", 1);  // the next rocket's card shows in the garage
    t.store.SetInt("currentPlanet", planet);
    t.store.SetInt("targetPlanet", planet + 1);
    t.store.SetInt("FirstLoad", 2);
    t.store.SetInt("FirstLevelSucced", 1);
    t.store.SetInt("LiftOff", 5);
}

void FullDesk(Layout& t) {
    for (int i = 0; i < 12; ++i) {
        t.store.SetInt("SlotType" + std::to_string(i), 3);
        t.store.SetInt("SlotLevel" + std::to_string(i), 1 + i % 4);
    }
}

void Tutorial(Layout& t, TutorialStates s) {
    t.store.SetInt("TutorialState", static_cast<int>(s));
    t.store.SetString("totalDiamond", "1000");
}

void LiftOff(Layout& t) {
    t.Tap(kIngame + "Cockpit/LiftOffButton");
    t.Step(1.5f);
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"garage in the tutorial",
         [](Layout& t) { Tutorial(t, TutorialStates::Buy); },
         nullptr,
         {false, {kPrompt, kIngame + "Cockpit/BuyButton"}, {}}},
        {"garage on planet 1",
         [](Layout& t) { Finished(t, 1); },
         nullptr,
         {false,
          {kIngame + "Cockpit/BuyButton", kIngame + "RocketShop/Buttons/RocketsButton"},
          {}}},
        {"garage on the last planet with a full desk",
         [](Layout& t) {
             Finished(t, 15);
             FullDesk(t);
             // The widest balances; with the next rocket's price in hand its card pulses.
             t.store.SetString("totalCurrency", "999999999");
             t.store.SetString("totalDiamond", "999999");
             t.store.SetInt("star_collected", 3);
         },
         nullptr,
         {false, {kIngame + "Cockpit/BuyButton"}, {}}},
        {"flight with the heat alert and pointers",
         [](Layout& t) {
             Finished(t, 1);
             t.store.SetInt("lift_off_success", 10);
         },
         [](Layout& t) {
             LiftOff(t);
             t.HoldWhereTaught();
             t.Step(4.f);
         },
         {true,
          {kIngame + "FlightOverlay/Altitude/Panel", kIngame + "FlightOverlay/HeatAlert/Badge"},
          {}}},
        {"success",
         [](Layout& t) { Finished(t, 1); },
         [](Layout& t) {
             EventManager::OnGameSucceeded.Raise();
             t.Step(4.f);
         },
         {false,
          {"UI/Screens/Success/ClaimButton"},
          {},
          {{"UI/Screens/Success/Arc", "UI/Screens/Success/ClaimButton"}}}},
        {"fail",
         [](Layout& t) { Finished(t, 1); },
         [](Layout& t) {
             EventManager::OnGameFailed.Raise();
             t.Step(3.f);
         },
         {false, {"UI/Screens/Fail/RetryButton"}, {}}},
        {"discovery popup",
         [](Layout& t) { Finished(t, 0); },
         [](Layout& t) {
             EventManager::OnNewPlanetDiscovered.Raise(1);
             t.Step(4.f);
         },
         {false, {"UI/Screens/PlanetPopup/Window/Arc/ClaimButton"}, {}}},
        {"rocket shop",
         [](Layout& t) { Finished(t, 2); },
         [](Layout& t) {
             t.Tap(kIngame + "RocketShop/Buttons/RocketsButton");
             t.Step(1.5f);
         },
         {false, {kIngame + "RocketShop/Popup/CloseButton"}, {}}},
        {"settings",
         [](Layout& t) { Finished(t, 1); },
         [](Layout& t) {
             t.Tap(kIngame + "Settings/OpenButton");
             t.Step(1.5f);
         },
         {false, {kIngame + "Settings/Popup/Panel/CloseButton"}, {}}},
        {"upgrades",
         [](Layout& t) { Finished(t, 1); },
         [](Layout& t) {
             t.Tap(kIngame + "Upgrades/OpenButton");
             t.Step(1.5f);
         },
         {false, {kIngame + "Upgrades/Popup/CloseButton"}, {}}},
        {"offline earnings",
         [](Layout& t) {
             Finished(t, 1);
             platform::DateTime then = kNow;
             then.hour -= 3;
             t.store.SetString("Date", QuitTime::ToText(then));
         },
         [](Layout& t) { t.Step(1.5f); },
         {false, {kIngame + "OfflinePopup/Card/Claim"}, {}}},
        {"vip",
         [](Layout& t) { Finished(t, 1); },
         [](Layout& t) {
             EventManager::OnVipLootBoxClicked.Raise(nullptr, 2);
             t.Step(1.5f);
             t.Tap(kIngame + "VipPopup/Card/MoneyItem");
             t.Step(1.5f);
         },
         {false, {kIngame + "VipPopup/Card/Claim"}, {}}},
        // The tutorial's steps: the bubble stays clear of the hand's target.
        {"tutorial: buy",
         [](Layout& t) { Tutorial(t, TutorialStates::Buy); },
         nullptr,
         {false, {kPrompt, kHand}, {}}},
        {"tutorial: drag",
         [](Layout& t) {
             Tutorial(t, TutorialStates::DragDrop);
             t.store.SetInt("SlotType0", 3);
             t.store.SetInt("SlotLevel0", 1);
         },
         nullptr,
         {false, {kPrompt, kHand}, {"Desk/Slot0/Booster", "Rocket/MiddleLeft1"}}},
        {"tutorial: go",
         [](Layout& t) { Tutorial(t, TutorialStates::Go); },
         nullptr,
         {false, {kPrompt, kHand, kIngame + "Cockpit/LiftOffButton"}, {}}},
        {"tutorial: hold",
         [](Layout& t) { Tutorial(t, TutorialStates::Go); },
         [](Layout& t) {
             LiftOff(t);
             t.Step(2.f);
         },
         {true, {kPrompt, kHand}, {}}},
        {"tutorial: release",
         [](Layout& t) { Tutorial(t, TutorialStates::Go); },
         [](Layout& t) {
             LiftOff(t);
             t.HoldOnHand();
             t.Step(5.f);
         },
         // The hand shows letting go of the hold that the boost ring stands for.
         {true,
          {kPrompt, kHand, kIngame + "FlightOverlay/HeatAlert/Badge"},
          {},
          {{kHand, kIngame + "FlightOverlay/BoostSlider/Panel"}}}},
        {"tutorial: swerve",
         [](Layout& t) {
             Tutorial(t, TutorialStates::Go);
             t.store.SetInt("LiftOff", 1);
         },
         [](Layout& t) {
             LiftOff(t);
             t.Step(2.f);
         },
         {true, {kPrompt, kHand}, {}}},
        {"tutorial: loot box",
         [](Layout& t) {
             Tutorial(t, TutorialStates::CollectableClick);
             t.store.SetInt("SlotType0", 5);
             t.store.SetInt("SlotLevel0", 1);
         },
         nullptr,
         {false, {kPrompt, kHand}, {"Desk/Slot0/LootBox"}}},
        {"tutorial: merge",
         [](Layout& t) {
             Tutorial(t, TutorialStates::Merge);
             t.store.SetInt("SlotType0", 3);
             t.store.SetInt("SlotLevel0", 1);
         },
         nullptr,
         {false, {kPrompt, kHand}, {"Desk/Slot0/Booster", "Rocket/MiddleLeft1"}}},
        {"tutorial: income upgrade",
         [](Layout& t) {
             Tutorial(t, TutorialStates::IncomeUpgrade);
             t.store.SetInt("currentPlanet", 1);
             t.store.SetInt("targetPlanet", 2);
         },
         [](Layout& t) { t.Step(1.f); },
         {false, {kPrompt, kHand, kIngame + "Upgrades/Popup/Income/BuyButton"}, {}}},
    };
    return rows;
}

struct Case {
    size_t row;
    Size size;
    bool largestText = false;     // at the text size setting's largest step
    const char* language = "zh";  // the longer English texts must fit as well as the Chinese
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = Rows()[info.param.row].screen;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(info.param.size.w) + "x" +
           std::to_string(info.param.size.h) + (info.param.largestText ? "_largest_text" : "") +
           (std::string(info.param.language) == Strings::kDefaultLanguage
                ? ""
                : "_" + std::string(info.param.language));
}

struct ScreenLayout : Layout, ::testing::WithParamInterface<Case> {};

TEST_P(ScreenLayout, GroupsStayApartInsideTheSafeAreaAndOffTheRocket) {
    const Row& row = Rows()[GetParam().row];
    size = GetParam().size;
    language = GetParam().language;
    if (GetParam().largestText) {
        // The setting is chosen before the game starts, as a player who set it before would.
        const std::vector<TextSizeStep> steps = LoadTextSizeSteps({});
        store.SetInt(TextSizeSetting::kSaveKey, static_cast<int>(steps.size()) - 1);
    }
    if (row.prefs) row.prefs(*this);
    Boot();
    ASSERT_EQ(Strings::Language(), language) << "the game plays in the row's language";
    if (row.act) row.act(*this);
    Step(kDt);
    if (GetParam().largestText) {
        EXPECT_GT(engine::Text::sizeScale, 1.2f) << "the setting is not applied";
    }
    const std::string where = std::string(row.screen) + " at " + std::to_string(size.w) + "x" +
                              std::to_string(size.h) +
                              (GetParam().largestText ? " with the largest text" : "") + " in " +
                              GetParam().language + ": ";

    std::vector<Item> items = Collect();
    for (const std::string& o : overflows) Report(row.screen, where + o + " does not fit");
    if (std::getenv("ORBIT_LAYOUT_DUMP"))
        for (const Item& i : items)
            std::printf("%s  %s  {%s}\n", Describe(i.box).c_str(), i.path.c_str(), i.group.c_str());
    for (const std::string& path : row.checks.mustShow) {
        const bool shown = std::any_of(items.begin(), items.end(), [&](const Item& i) {
            return i.path == path || Starts(i.path, path + "/");
        });
        EXPECT_TRUE(shown) << where << path << " is not on screen";
    }

    // A touch-taking dim over the whole screen opens a modal popup: what lies under it is out.
    size_t first = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (!FullScreen(it.box)) continue;
        engine::GameObject* go = Find(it.path);
        auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        if (image && image->raycastTarget && image->drawColor().a >= 0.3f) first = i + 1;
    }
    std::vector<Item> shown;
    for (size_t i = first; i < items.size(); ++i) {
        const Item& it = items[i];
        if (FullScreen(it.box)) continue;                                    // a background
        if (Starts(it.path, "UI/Popups/Message")) continue;                  // the toast passes by
        if (Starts(it.path, kIngame + "FlightOverlay/Collected")) continue;  // so does "collected"
        if (Starts(it.path,
                   "UI/Tutorial/TutorialPreventCanvas") ||  // the blockers cover on purpose
            Starts(it.path, "UI/Tutorial/ClosePreventCanvas"))
            continue;
        shown.push_back(it);
    }

    const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
    const Rect safe{0, h * kSafeBottom, w, h * (1 - kSafeTop - kSafeBottom)};
    for (const Item& it : shown) {
        const Rect& b = it.box;
        const bool inside = b.xMin() >= safe.xMin() - kSlack && b.xMax() <= safe.xMax() + kSlack &&
                            b.yMin() >= safe.yMin() - kSlack && b.yMax() <= safe.yMax() + kSlack;
        if (!inside)
            Report(row.screen,
                   where + it.path + " " + Describe(b) + " leaves the safe area " + Describe(safe));
    }

    // The hand may sit on the group under its fingertip.
    std::string handTarget;
    if (engine::RectTransform* hand = Widget(kHand);
        hand && std::any_of(shown.begin(), shown.end(),
                            [](const Item& i) { return Starts(i.path, kHand); })) {
        const Vec2 tip = hand->screenPosition();
        for (const Item& it : shown)
            if (!Starts(it.group, kHand) && it.box.Contains(tip)) handTarget = it.group;
    }
    std::vector<std::string> reported;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Item& a = shown[i];
            const Item& b = shown[j];
            if (a.group == b.group) continue;
            if (std::any_of(row.checks.together.begin(), row.checks.together.end(),
                            [&](const auto& p) {
                                return (p.first == a.group && p.second == b.group) ||
                                       (p.first == b.group && p.second == a.group);
                            }))
                continue;
            const bool handA = Starts(a.group, kHand), handB = Starts(b.group, kHand);
            if ((handA && b.group == handTarget) || (handB && a.group == handTarget)) continue;
            Rect o;
            if (!Intersect(a.box, b.box, o)) continue;
            const std::string key = a.group + "|" + b.group;
            if (std::find(reported.begin(), reported.end(), key) != reported.end()) continue;
            reported.push_back(key);
            Report(row.screen, where + a.path + " " + Describe(a.box) + " overlaps " + b.path +
                                   " " + Describe(b.box));
        }

    if (row.checks.rocket) {
        Rect rocket;
        ASSERT_TRUE(RocketBox(rocket)) << where << "the rocket is not in view";
        for (const Item& it : shown) {
            Rect o;
            if (Intersect(it.box, rocket, o))
                Report(row.screen, where + it.path + " " + Describe(it.box) +
                                       " covers the rocket " + Describe(rocket));
        }
    }

    if (!row.checks.worldTargets.empty()) {
        auto prompt = std::find_if(shown.begin(), shown.end(),
                                   [](const Item& i) { return i.path == kPrompt; });
        ASSERT_NE(prompt, shown.end()) << where << "no prompt";
        for (const std::string& path : row.checks.worldTargets) {
            Rect target, o;
            ASSERT_TRUE(WorldBox(path, target)) << where << path << " is not in view";
            if (Intersect(prompt->box, target, o))
                Report(row.screen, where + kPrompt + " " + Describe(prompt->box) + " covers " +
                                       path + " " + Describe(target));
        }
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (size_t r = 0; r < Rows().size(); ++r)
        for (Size s : {Size{540, 960}, Size{390, 844}, Size{1080, 2400}})
            for (bool largest : {false, true})
                for (const char* language : {"zh", "en"}) out.push_back({r, s, largest, language});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(AllCases()), CaseName);

// ---- Contrast ----
// Every label against what is drawn under it: the pictures before it in drawing order whose
// solid middle holds the label's centre, painted over one another. Where nothing opaque lies
// under a label (the 3D scene, a see-through panel over it, a bar that is only partly full)
// every background it could have counts, from black to white, so such a label needs an outline
// of its own that stands out from its fill. Large text needs 3:1, the rest 4.5:1.

// Sprites whose middle is their colour all through.
bool SolidSprite(const engine::Image& image) {
    return image.sprite.empty() || image.sprite == "rounded" || image.sprite == "circle" ||
           image.sprite == "star";
}

// Whether the nearest button on the label or above it (if any) can be pressed.
bool Pressable(engine::GameObject* go) {
    for (engine::Transform* t = go->transform(); t; t = t->parent())
        if (auto* button = t->gameObject()->GetComponent<engine::Button>())
            return button->interactable();
    return true;
}

std::string Hex(const engine::Color& c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)),
                  static_cast<int>(std::lround(c.b * 255)));
    return buf;
}

struct ScreenContrast : Layout, ::testing::WithParamInterface<size_t> {};

TEST_P(ScreenContrast, EveryLabelStandsOutFromWhatIsUnderIt) {
    const Row& row = Rows()[GetParam()];
    size = {390, 844};
    if (row.prefs) row.prefs(*this);
    Boot();
    if (row.act) row.act(*this);
    Step(kDt);
    const std::vector<Item> items = Collect();
    int labels = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Text* text = items[i].text;
        if (!text) continue;
        const Vec2 centre = items[i].box.center();
        // The backgrounds the label may have: unknown (black to white) until something opaque.
        // A button that cannot be pressed now is exempt, as the guides have it.
        if (!Pressable(text->gameObject())) continue;
        std::vector<engine::Color> under = {engine::Color::Black(), engine::Color::White()};
        std::string chain = "the scene";
        for (size_t j = 0; j < i; ++j) {
            const engine::Image* image = items[j].image;
            if (!image || !items[j].box.Contains(centre)) continue;
            const engine::Color c = image->drawColor();
            if (c.a <= 0.02f) continue;
            if (!SolidSprite(*image)) {
                // A picture (an icon, a switch): any colour may lie under the label.
                under.push_back(engine::Color::Black());
                under.push_back(engine::Color::White());
                chain = items[j].path + " (a picture)";
                continue;
            }
            const bool partial =
                image->type == engine::ImageType::Filled && image->fillAmount() < 0.999f;
            std::vector<engine::Color> next;
            for (const engine::Color& u : under) next.push_back(ui::Over(c, u));
            if (partial) next.insert(next.end(), under.begin(), under.end());
            under = next;
            chain = items[j].path + " " + Hex(c) + (c.a < 0.99f ? " (see-through)" : "");
        }
        const float groupAlpha = engine::CanvasGroup::EffectiveAlpha(text->gameObject());
        const engine::TextEffects& fx = text->effects;
        const bool outlined = fx.outlineColor.a >= 0.9f && fx.outlineWidth >= 0.05f;
        for (const engine::TextRun& run : text->Parse()) {
            if (run.text.find_first_not_of(' ') == std::string::npos) continue;
            engine::Color fill{run.color.r * text->tint.r, run.color.g * text->tint.g,
                               run.color.b * text->tint.b, run.color.a * text->tint.a * groupAlpha};
            if (fill.a <= 0.02f) continue;
            ++labels;
            const float pixels = run.fontSize * items[i].pixelsPerUnit;
            const bool large =
                pixels >= ui::kLargeTextPixels || (run.bold && pixels >= ui::kLargeBoldTextPixels);
            const float needed = large ? ui::kLargeContrast : ui::kBodyContrast;
            float worst = 21;
            for (const engine::Color& u : under)
                worst = std::min(worst, ui::ContrastRatio(ui::Over(fill, u), u));
            float best = worst;
            if (outlined) best = std::max(best, ui::ContrastRatio(fill, fx.outlineColor));
            if (best + 1e-3f < needed)
                ADD_FAILURE() << row.screen << ": " << items[i].path << " \"" << run.text << "\" "
                              << Hex(fill) << " over " << chain << ": " << worst << ":1"
                              << (outlined ? " (outline " + Hex(fx.outlineColor) + ")" : "")
                              << ", needs " << needed << ":1" << (large ? " (large)" : "");
        }
    }
    EXPECT_GT(labels, 0) << row.screen << ": no label drawn";
}

std::vector<size_t> AllRows() {
    std::vector<size_t> out;
    for (size_t r = 0; r < Rows().size(); ++r) out.push_back(r);
    return out;
}

std::string RowName(const ::testing::TestParamInfo<size_t>& info) {
    std::string name = Rows()[info.param].screen;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenContrast, ::testing::ValuesIn(AllRows()), RowName);

TEST(Contrast, RatiosMatchTheGuidesFigures) {
    struct Pair {
        engine::Color a, b;
        float ratio;
    };
    for (const Pair& c :
         {Pair{engine::Color::White(), engine::Color::Black(), 21.f},
          Pair{engine::Color::White(), engine::Color::White(), 1.f},
          Pair{{0.4667f, 0.4667f, 0.4667f, 1}, engine::Color::White(), 4.48f},  // #777
          Pair{{0, 0, 1, 1}, engine::Color::White(), 8.59f}}) {
        EXPECT_NEAR(ui::ContrastRatio(c.a, c.b), c.ratio, 0.02f);
        EXPECT_NEAR(ui::ContrastRatio(c.b, c.a), c.ratio, 0.02f);
    }
    // Half-transparent white over black reads as mid grey.
    EXPECT_NEAR(ui::Over({1, 1, 1, 0.5f}, engine::Color::Black()).r, 0.5f, 1e-6f);
}

}  // namespace
