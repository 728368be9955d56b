// The boxes the collectables' pointers keep clear of, read from a list of the HUD's objects kept
// between frames: after every change a player or the game can make to the HUD (widgets made,
// destroyed, moved in the tree, shown, hidden, faded, recoloured, relabelled, moved, pointers
// added), the list gives exactly the boxes a fresh walk over the tree finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/planets/DrawnBoxWalk.h"
#include "game/planets/Indicator.h"

using engine::GameObject;
using engine::Rect;
using engine::Transform;
using engine::Vec2;

namespace {

// What the player sees, walked afresh: every shown widget with a visible picture or a visible,
// non-empty label, without full-screen pictures, the objects to skip and pointers but `self`.
void FreshWalk(Transform* t, std::vector<Rect>& out, Vec2 screen,
               const std::vector<GameObject*>& skip, const Indicator* self, bool ink) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    if (std::find(skip.begin(), skip.end(), go) != skip.end()) return;
    if (auto* other = go->GetComponent<Indicator>(); other && other != self) return;
    if (auto* canvas = go->GetComponent<engine::Canvas>(); canvas && !canvas->enabled()) return;
    if (auto* rt = go->GetComponent<engine::RectTransform>()) {
        auto* img = go->GetComponent<engine::Image>();
        auto* txt = go->GetComponent<engine::Text>();
        bool drawn = img && img->enabled() && img->drawColor().a > 0.02f;
        const bool label =
            !drawn && txt && txt->enabled() && txt->drawColor().a > 0.02f && !txt->text.empty();
        drawn = drawn || label;
        if (drawn) {
            Rect r = rt->ScreenRect();
            if (label && ink && rt->rect().width > 0) {
                const float s = r.width / rt->rect().width;
                const float w = std::min(r.width, static_cast<float>(txt->PlainText().size()) *
                                                      0.6f * txt->fontSize * s);
                r = Rect{r.center().x - w / 2, r.y, w, r.height};
            }
            const bool full = r.width >= 0.9f * screen.x && r.height >= 0.9f * screen.y;
            if (!full && r.width > 0.5f && r.height > 0.5f) out.push_back(r);
        }
    }
    for (Transform* child : t->children()) FreshWalk(child, out, screen, skip, self, ink);
}

std::string Boxes(const std::vector<Rect>& boxes) {
    std::string s;
    for (const Rect& r : boxes)
        s += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
             "x" + std::to_string(r.height) + ") ";
    return s;
}

struct HudWalk : ::testing::Test {
    engine::Engine eng;
    const Vec2 screen{390, 844};
    std::mt19937 random{7};
    std::vector<GameObject*> widgets;  // every object made under the HUD, live or destroyed
    GameObject* hud = nullptr;
    GameObject* spare = nullptr;  // a second root, outside the walk
    GameObject* skipped = nullptr;

    void SetUp() override {
        eng.input.screenWidth = 390;
        eng.input.screenHeight = 844;
        hud = Root("HUD");
        spare = Root("Spare");
        for (int i = 0; i < 40; ++i) Add();
        skipped = widgets[3];
        Frame();
    }
    GameObject* Root(const std::string& name) {
        GameObject* go = engine::NewObject(name);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Canvas>();
        return go;
    }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    float Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
    // A widget under a random shown or hidden object of the HUD.
    void Add() {
        std::vector<GameObject*> parents{hud};
        for (GameObject* w : alive) parents.push_back(w);
        GameObject* parent =
            Pick(2) ? hud : parents[static_cast<size_t>(Pick(static_cast<int>(parents.size())))];
        GameObject* go =
            engine::NewObject("W" + std::to_string(widgets.size()), parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(Vec2(Between(0, 160), Between(0, 120)));
        rt->SetAnchoredPosition(Vec2(Between(-150, 150), Between(-350, 350)));
        switch (Pick(4)) {
            case 0:
                go->AddComponent<engine::Image>()->color.a = Between(0, 1);
                break;
            case 1:
                go->AddComponent<engine::Text>()->text = Pick(2) ? "12m" : "<b>得分</b>";
                break;
            case 2:
                go->AddComponent<engine::Image>();
                go->AddComponent<engine::Text>()->text = "x";
                break;
            default:
                break;  // a plain holder
        }
        widgets.push_back(go);
        alive.push_back(go);
    }
    GameObject* AnyAlive() {
        return alive[static_cast<size_t>(Pick(static_cast<int>(alive.size())))];
    }
    void Frame() { eng.Frame(1.f / 60); }
    std::vector<GameObject*> alive;
};

// One change of the kinds the game makes to a HUD between two frames.
void Change(HudWalk& w) {
    GameObject* go = w.AnyAlive();
    switch (w.Pick(15)) {
        case 0:
        case 14:
            w.Add();
            break;
        case 1:  // destroyed with everything under it
            if (go != w.skipped) {
                std::vector<GameObject*> gone;
                for (GameObject* a : w.alive)
                    for (Transform* t = a->transform(); t; t = t->parent())
                        if (t == go->transform()) gone.push_back(a);
                if (w.alive.size() < gone.size() + 20) break;  // keep a HUD to change
                engine::Destroy(go);
                std::erase_if(w.alive, [&](GameObject* a) {
                    return std::find(gone.begin(), gone.end(), a) != gone.end();
                });
            }
            break;
        case 2: {  // moved under another object of the HUD, or out of it and back
            GameObject* to = w.Pick(4) == 0 ? w.spare : w.AnyAlive();
            go->transform()->SetParent(to->transform(), w.Pick(2) == 0);
            if (to == w.spare) {
                w.Frame();
                go->transform()->SetParent(w.AnyAlive()->transform());
            }
            break;
        }
        case 3:
            go->SetActive(!go->activeSelf() || w.Pick(3) == 0);
            break;
        case 4:
            if (auto* img = go->GetComponent<engine::Image>())
                img->color.a = w.Pick(2) ? w.Between(0, 0.04f) : w.Between(0.5f, 1);
            break;
        case 5:
            if (auto* img = go->GetComponent<engine::Image>()) img->SetEnabled(!img->enabled());
            break;
        case 6:
            if (auto* txt = go->GetComponent<engine::Text>())
                txt->text = w.Pick(3) == 0 ? "" : std::to_string(w.Pick(100000)) + "m";
            break;
        case 7:
            if (auto* group = go->GetComponent<engine::CanvasGroup>())
                group->alpha = w.Pick(2) ? w.Between(0, 0.04f) : w.Between(0.5f, 1);
            else
                go->AddComponent<engine::CanvasGroup>()->alpha = w.Between(0, 1);
            break;
        case 8:
            go->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
                Vec2(w.Between(-200, 200), w.Between(-400, 400)));
            break;
        case 9:
            go->transform()->SetLocalScale(engine::Vec3(w.Between(0.2f, 3), w.Between(0.2f, 3), 1));
            break;
        case 10:  // a canvas of its own, switched on or off
            if (auto* canvas = go->GetComponent<engine::Canvas>())
                canvas->SetEnabled(!canvas->enabled());
            else
                go->AddComponent<engine::Canvas>();
            break;
        case 11:  // a collectable's pointer: its own widgets are not the HUD
            if (!go->GetComponent<Indicator>()) go->AddComponent<Indicator>();
            break;
        case 12:
            go->transform()->SetSiblingIndex(w.Pick(4));
            break;
        case 13:
            go->GetComponent<engine::RectTransform>()->SetSizeDelta(
                Vec2(w.Between(0, 400), w.Between(0, 900)));
            break;
    }
}

}  // namespace

TEST_F(HudWalk, KeptListGivesTheBoxesOfAFreshWalkAfterEveryChange) {
    DrawnBoxWalk hudWalk, ownWalk;
    size_t seen = 0;
    for (int step = 0; step < 400; ++step) {
        const int changes = 1 + Pick(3);
        for (int c = 0; c < changes; ++c) Change(*this);
        if (Pick(2)) Frame();  // destroys land and layouts run at the end of a frame
        SCOPED_TRACE("step " + std::to_string(step));

        std::vector<Rect> fresh, kept;
        FreshWalk(hud->transform(), fresh, screen, {skipped}, nullptr, false);
        hudWalk.List({hud->transform()}, {skipped}, &Indicator::HoldsOtherPointer, nullptr);
        if (hud->activeInHierarchy()) hudWalk.Collect(kept, screen, false, true);
        ASSERT_EQ(Boxes(kept), Boxes(fresh));
        seen += fresh.size();

        // A pointer measuring its own widgets, labels by their characters.
        Indicator* self = nullptr;
        for (GameObject* a : alive)
            if (auto* p = a->GetComponent<Indicator>()) self = p;
        if (!self) continue;
        fresh.clear();
        kept.clear();
        FreshWalk(self->transform(), fresh, screen, {}, self, true);
        ownWalk.List({self->transform()}, {}, &Indicator::HoldsOtherPointer, self);
        ownWalk.Collect(kept, screen, true, false);
        ASSERT_EQ(Boxes(kept), Boxes(fresh));
    }
    EXPECT_GT(seen, 400u * 6) << "the HUD showed too little to check";
}
