// Rectangles are laid out again only when something a layout reads changed: after any mix of
// changes, what the widgets show equals a layout made from scratch.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"

using namespace engine;

namespace {

struct Snapshot {
    std::vector<Rect> rects;
    std::vector<Vec3> positions;
};

Snapshot Read(const std::vector<RectTransform*>& all) {
    Snapshot s;
    for (RectTransform* rt : all) {
        s.rects.push_back(rt->rect());
        s.positions.push_back(rt->transform()->position());
    }
    return s;
}

}  // namespace

TEST(UiLayoutCache, RectanglesAfterRandomChangesEqualAFullRelayout) {
    Engine engine;
    engine.input.SetScreenSize(540, 960);
    std::mt19937 rng(7);
    auto pick = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto any = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };

    Transform* root = NewObject("Canvas")->transform();
    root->gameObject()->AddComponent<RectTransform>();
    root->gameObject()->AddComponent<Canvas>();
    std::vector<RectTransform*> all;
    auto widget = [&](Transform* parent) {
        auto* rt =
            NewObject("w" + std::to_string(all.size()), parent)->AddComponent<RectTransform>();
        rt->SetAnchors({pick(0, 0.5f), pick(0, 0.5f)}, {pick(0.5f, 1), pick(0.5f, 1)});
        rt->SetSizeDelta({pick(-50, 200), pick(-50, 200)});
        all.push_back(rt);
        return rt;
    };
    for (int i = 0; i < 24; ++i)
        widget(all.empty() || any(4) == 0 ? root : all[any(all.size())]->transform());

    for (int step = 0; step < 400; ++step) {
        RectTransform* rt = all[any(all.size())];
        switch (any(10)) {
            case 0:
                rt->SetAnchorMin({pick(0, 0.5f), pick(0, 0.5f)});
                break;
            case 1:
                rt->SetAnchorMax({pick(0.5f, 1), pick(0.5f, 1)});
                break;
            case 2:
                rt->SetPivot({pick(0, 1), pick(0, 1)});
                break;
            case 3:
                rt->SetAnchoredPosition({pick(-100, 100), pick(-100, 100)});
                break;
            case 4:
                rt->SetSizeDelta({pick(-50, 300), pick(-50, 300)});
                break;
            case 5:  // moved through the transform, as a tween does
                rt->transform()->SetLocalPosition(Vec3(pick(-300, 300), pick(-300, 300), 0));
                break;
            case 6:
                rt->gameObject()->SetActive(!rt->gameObject()->activeSelf());
                break;
            case 7: {  // to another parent that is not one of its own children
                Transform* to = all[any(all.size())]->transform();
                bool below = false;
                for (Transform* p = to; p; p = p->parent()) below |= p == rt->transform();
                rt->transform()->SetParent(below ? root : to, false);
                break;
            }
            case 8: {
                const int sizes[][2] = {{540, 960}, {390, 844}, {1080, 2400}, {720, 1280}};
                const auto& sz = sizes[any(4)];
                engine.input.SetScreenSize(sz[0], sz[1]);
                break;
            }
            default:
                widget(rt->transform());
                break;
        }
        if (any(3) == 0) engine.Frame(1.f / 60);  // sometimes a frame, sometimes reads between
        const Snapshot cached = Read(all);
        RectTransform::LayoutChanged();  // every rectangle stale: laid out from scratch
        RectTransform::LayoutTree(root);
        const Snapshot fresh = Read(all);
        ASSERT_EQ(cached.rects.size(), fresh.rects.size());
        for (size_t i = 0; i < all.size(); ++i) {
            const Rect &a = cached.rects[i], &b = fresh.rects[i];
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height)
                << "step " << step << ", " << all[i]->name() << ": cached " << a.x << "," << a.y
                << " " << a.width << "x" << a.height << ", fresh " << b.x << "," << b.y << " "
                << b.width << "x" << b.height;
            ASSERT_EQ(cached.positions[i], fresh.positions[i])
                << "step " << step << ", " << all[i]->name();
        }
    }
}

TEST(UiLayoutCache, NothingChangedMeansNoNewLayout) {
    Engine engine;
    engine.input.SetScreenSize(540, 960);
    Transform* root = NewObject("Canvas")->transform();
    root->gameObject()->AddComponent<Canvas>();
    auto* rt = NewObject("Panel", root)->AddComponent<RectTransform>();
    rt->SetSizeDelta({200, 100});
    engine.Frame(1.f / 60);
    engine.Frame(1.f / 60);
    const uint64_t settled = RectTransform::LayoutVersion();
    for (int i = 0; i < 5; ++i) engine.Frame(1.f / 60);
    EXPECT_EQ(RectTransform::LayoutVersion(), settled) << "a still screen writes nothing";
    rt->SetSizeDelta({200, 100});
    EXPECT_EQ(RectTransform::LayoutVersion(), settled) << "setting the same size is no change";
    rt->SetSizeDelta({300, 100});
    EXPECT_GT(RectTransform::LayoutVersion(), settled);
    EXPECT_FLOAT_EQ(rt->rect().width, 300);
    EXPECT_FLOAT_EQ(rt->ScreenRect().width, 150) << "half the reference screen";
    engine.input.SetScreenSize(1080, 1920);
    EXPECT_FLOAT_EQ(rt->ScreenRect().width, 300) << "a new screen size is a change";
}
