// The UI's procedural sprites: built-in shapes have coverage where expected, icons get cells
// of their own (the atlas grows for them), and unknown ids fall back to the default look.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "render/gl/SpriteAtlas.h"

using render::SpriteAtlas;
using render::SpriteCell;

namespace {

int Channel(const SpriteAtlas& a, const SpriteCell& c, int x, int y, int channel) {
    return a.pixels()[(static_cast<size_t>(c.y + y) * a.width() + c.x + x) * 4 + channel];
}

int Alpha(const SpriteAtlas& a, const SpriteCell& c, int x, int y) {
    return Channel(a, c, x, y, 3);
}

}  // namespace

TEST(SpriteAtlas, ShapesCoverTheirMiddleAndLeaveCornersClear) {
    SpriteAtlas atlas;
    const int m = SpriteAtlas::kCell / 2, e = 1;
    struct Case {
        const char* id;
        bool cornerClear;
    };
    for (const Case& c : {Case{"rounded", true}, Case{"circle", true}, Case{"coin", true},
                          Case{"diamond", true}, Case{"star", true}, Case{"white", false}}) {
        const SpriteCell& cell = atlas.Find(c.id);
        EXPECT_GT(Alpha(atlas, cell, m, m), 200) << c.id;
        EXPECT_EQ(Alpha(atlas, cell, e, e) < 10, c.cornerClear) << c.id;
    }
}

TEST(SpriteAtlas, GearHasTeethRoundAWheelWithAHole) {
    SpriteAtlas atlas;
    const SpriteCell& gear = atlas.Find("gear");
    const int m = SpriteAtlas::kCell / 2;
    EXPECT_LT(Alpha(atlas, gear, m, m), 10) << "the hole";
    EXPECT_GT(Alpha(atlas, gear, m + 30, m), 200) << "the wheel";
    // 56 texels out: on a tooth at 22.5 degrees, in the gap between teeth at 0 degrees.
    EXPECT_GT(Alpha(atlas, gear, m + 52, m - 21), 200) << "a tooth";
    EXPECT_LT(Alpha(atlas, gear, m + 56, m), 10) << "a gap";
}

TEST(SpriteAtlas, SwitchShowsItsKnobRightOnGreenWhenOnAndLeftOnGreyWhenOff) {
    SpriteAtlas atlas;
    const int m = SpriteAtlas::kCell / 2, left = m - 30, right = m + 30;
    struct Case {
        const char* id;
        int knobX, trackX;
        int trackRedMin, trackRedMax;  // green track: little red; grey track: half red
    };
    for (const Case& c :
         {Case{"switch_on", right, left, 0, 90}, Case{"switch_off", left, right, 120, 190}}) {
        const SpriteCell& cell = atlas.Find(c.id);
        EXPECT_GT(Alpha(atlas, cell, c.knobX, m), 240) << c.id;
        EXPECT_GT(Channel(atlas, cell, c.knobX, m, 0), 230) << c.id << ": the knob is white";
        const int red = Channel(atlas, cell, c.trackX, m, 0);
        EXPECT_GE(red, c.trackRedMin) << c.id;
        EXPECT_LE(red, c.trackRedMax) << c.id;
        EXPECT_LT(Alpha(atlas, cell, m, 10), 10) << c.id << ": clear above the pill";
    }
}

TEST(SpriteAtlas, EmptyAndUnknownIdsDrawTheRoundedRectangle) {
    SpriteAtlas atlas;
    const SpriteCell& rounded = atlas.Find("rounded");
    for (const char* id : {"", "no-such-sprite"}) {
        const SpriteCell& c = atlas.Find(id);
        EXPECT_EQ(std::make_pair(c.x, c.y), std::make_pair(rounded.x, rounded.y)) << id;
    }
    EXPECT_GT(rounded.border, 0);
}

TEST(SpriteAtlas, EveryIconGetsItsOwnCellAndIsQueuedForPainting) {
    SpriteAtlas atlas;
    const int before = atlas.height();
    std::set<std::pair<int, int>> cells;
    for (int level = 1; level <= 23; ++level)
        for (const char* kind : {"booster", "fueltank", "heatshield"}) {
            const SpriteCell& c =
                atlas.Find(std::string("icon/") + kind + "/" + std::to_string(level));
            cells.insert({c.x, c.y});
            ASSERT_LE(c.y + c.size, atlas.height());
        }
    EXPECT_EQ(cells.size(), 69u);
    EXPECT_GT(atlas.height(), before);
    EXPECT_EQ(atlas.pixels().size(), static_cast<size_t>(atlas.width()) * atlas.height() * 4);
    EXPECT_EQ(atlas.pendingIcons().size(), 69u);
    // Asking again neither moves the icon nor queues it twice.
    const SpriteCell again = atlas.Find("icon/booster/1");
    EXPECT_EQ(atlas.pendingIcons().size(), 69u);
    EXPECT_TRUE(cells.count({again.x, again.y}));
}
