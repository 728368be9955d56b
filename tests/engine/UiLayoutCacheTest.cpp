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

// With `asDrawn` the positions are read first, as the renderer reads them after a frame:
// without a rectangle read that would lay the widget out on the spot.
Snapshot Read(const std::vector<RectTransform*>& all, bool asDrawn = false) {
    Snapshot s;
    if (asDrawn)
        for (RectTransform* rt : all) s.positions.push_back(rt->transform()->position());
    for (RectTransform* rt : all) {
        s.rects.push_back(rt->rect());
        if (!asDrawn) s.positions.push_back(rt->transform()->position());
    }
    return s;
}

// A canvas with a random tree of widgets and the random changes a game makes to them.
struct RandomTree {
    Engine engine;
    std::mt19937 rng;
    Transform* root = nullptr;
    std::vector<RectTransform*> all;

    explicit RandomTree(unsigned seed) : rng(seed) {
        engine.input.SetScreenSize(540, 960);
        root = NewObject("Canvas")->transform();
        root->gameObject()->AddComponent<RectTransform>();
        root->gameObject()->AddComponent<Canvas>();
        for (int i = 0; i < 24; ++i)
            Widget(all.empty() || Any(4) == 0 ? root : all[Any(all.size())]->transform());
    }
    float Pick(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    size_t Any(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
    RectTransform* Widget(Transform* parent) {
        auto* rt =
            NewObject("w" + std::to_string(all.size()), parent)->AddComponent<RectTransform>();
        rt->SetAnchors({Pick(0, 0.5f), Pick(0, 0.5f)}, {Pick(0.5f, 1), Pick(0.5f, 1)});
        rt->SetSizeDelta({Pick(-50, 200), Pick(-50, 200)});
        all.push_back(rt);
        return rt;
    }
    void Change() {
        RectTransform* rt = all[Any(all.size())];
        switch (Any(10)) {
            case 0:
                rt->SetAnchorMin({Pick(0, 0.5f), Pick(0, 0.5f)});
                break;
            case 1:
                rt->SetAnchorMax({Pick(0.5f, 1), Pick(0.5f, 1)});
                break;
            case 2:
                rt->SetPivot({Pick(0, 1), Pick(0, 1)});
                break;
            case 3:
                rt->SetAnchoredPosition({Pick(-100, 100), Pick(-100, 100)});
                break;
            case 4:
                rt->SetSizeDelta({Pick(-50, 300), Pick(-50, 300)});
                break;
            case 5:  // moved through the transform, as a tween does
                rt->transform()->SetLocalPosition(Vec3(Pick(-300, 300), Pick(-300, 300), 0));
                break;
            case 6:
                rt->gameObject()->SetActive(!rt->gameObject()->activeSelf());
                break;
            case 7: {  // to another parent that is not one of its own children
                Transform* to = all[Any(all.size())]->transform();
                bool below = false;
                for (Transform* p = to; p; p = p->parent()) below |= p == rt->transform();
                rt->transform()->SetParent(below ? root : to, false);
                break;
            }
            case 8: {
                const int sizes[][2] = {{540, 960}, {390, 844}, {1080, 2400}, {720, 1280}};
                const auto& sz = sizes[Any(4)];
                engine.input.SetScreenSize(sz[0], sz[1]);
                break;
            }
            default:
                Widget(rt->transform());
                break;
        }
    }
    // What the widgets show now against a layout made from scratch.
    void ExpectAFullRelayout(int step, bool asDrawn) {
        const Snapshot cached = Read(all, asDrawn);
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
            // A hidden widget is laid out when it is read or shown, not by the frame.
            if (asDrawn && !all[i]->gameObject()->activeInHierarchy()) continue;
            ASSERT_EQ(cached.positions[i], fresh.positions[i])
                << "step " << step << ", " << all[i]->name() << (asDrawn ? " after a frame" : "");
        }
    }
};

}  // namespace

TEST(UiLayoutCache, RectanglesAfterRandomChangesEqualAFullRelayout) {
    RandomTree tree(7);
    for (int step = 0; step < 400; ++step) {
        tree.Change();
        // Sometimes a frame, after which every shown widget stands where it is drawn;
        // sometimes reads between frames.
        const bool framed = tree.Any(3) == 0;
        if (framed) tree.engine.Frame(1.f / 60);
        tree.ExpectAFullRelayout(step, framed);
        if (HasFatalFailure()) return;
    }
}

// Frame after frame with no read in between, the canvas alone lays out what changed: the
// drawn widgets stand where a full layout puts them.
TEST(UiLayoutCache, FramesAloneKeepTheDrawnWidgetsWhereAFullRelayoutPutsThem) {
    RandomTree tree(11);
    for (int step = 0; step < 400; ++step) {
        tree.Change();
        tree.engine.Frame(1.f / 60);
        if (step % 8 != 7) continue;  // several frames between checks, each laying out alone
        tree.ExpectAFullRelayout(step, true);
        if (HasFatalFailure()) return;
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
