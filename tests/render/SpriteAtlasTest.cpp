// The UI's procedural sprites: built-in shapes have coverage where expected and are painted
// only when first asked for, icons get cells of their own (the atlas grows for them), and
// unknown ids fall back to the default look.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/gl/SpriteAtlas.h"

using render::SpriteAtlas;
using render::SpriteCell;

namespace {

// Checks where the atlas places its cells, what it paints into them and which cells it reports for
// upload. Find returns a sprite's cell and paints it on the first request; the helpers then read
// texels at offsets from that cell's top-left corner. takeDirtyCells hands over the changed cells
// and empties the list, so its results depend on the order of calls. Each test builds its own
// atlas, because the counts start from a new one.
int Channel(const SpriteAtlas& a, const SpriteCell& c, int x, int y, int channel) {
    return a.At(c.x + x, c.y + y, channel);
}

// Channel 3 is alpha in the four-byte RGBA texels.
int Alpha(const SpriteAtlas& a, const SpriteCell& c, int x, int y) {
    return Channel(a, c, x, y, 3);
}

}  // namespace

TEST(SpriteAtlas, ShapesCoverTheirMiddleAndLeaveCornersClear) {
    SpriteAtlas atlas;
    // The samples are the cell's middle and a texel one step in from its corner.
    const int m = SpriteAtlas::kCell / 2, e = 1;
    struct Case {
        const char* id;
        bool cornerClear;
    };
    for (const Case& c : {Case{"rounded", true}, Case{"circle", true}, Case{"coin", true},
                          Case{"diamond", true}, Case{"star", true}, Case{"white", false}}) {
        const SpriteCell& cell = atlas.Find(c.id);
        EXPECT_GT(Alpha(atlas, cell, m, m), 200) << c.id;
        // Compares two truth values, so "white" must fail the under-10 test at its corner just as
        // the other shapes must pass it.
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
    // This sample is as far from the middle as the tooth's, since the root of 52² + 21² is about
    // 56, so only the angle separates tooth from gap.
    EXPECT_LT(Alpha(atlas, gear, m + 56, m), 10) << "a gap";
}

TEST(SpriteAtlas, SwitchShowsItsKnobRightOnGreenWhenOnAndLeftOnGreyWhenOff) {
    SpriteAtlas atlas;
    // Both samples lie 30 texels from the middle; which one hits the knob and which the bare track
    // swaps with the state.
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
        // The two accepted ranges, 0 to 90 and 120 to 190, do not overlap, so one state's track
        // cannot pass for the other's.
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
            // Checked inside the loop because the atlas grows along the way: every cell must fit
            // at the moment it is handed out.
            ASSERT_LE(c.y + c.size, atlas.height());
        }
    // 23 levels of 3 kinds make 69 icons; two icons sharing a position would collapse into one
    // entry of the set.
    EXPECT_EQ(cells.size(), 69u);
    EXPECT_GT(atlas.height(), before);
    // The last cell's bottom edge must lie within the atlas.
    EXPECT_GE(atlas.height(), SpriteAtlas::CellY(atlas.cellCount() - 1) + SpriteAtlas::kCell);
    EXPECT_EQ(atlas.pendingIcons().size(), 69u);
    // Asking again neither moves the icon nor queues it twice.
    const SpriteCell again = atlas.Find("icon/booster/1");
    EXPECT_EQ(atlas.pendingIcons().size(), 69u);
    EXPECT_TRUE(cells.count({again.x, again.y}));
}

TEST(SpriteAtlas, PaintsEachBuiltInSpriteTheFirstTimeItIsAskedFor) {
    SpriteAtlas atlas;
    EXPECT_EQ(atlas.cellCount(), 0) << "a new atlas has painted nothing";
    for (const char* id : {"rounded", "coin", "star", "switch_off", ""})
        EXPECT_TRUE(atlas.Knows(id)) << id << " is known before it is painted";
    EXPECT_FALSE(atlas.Knows("no-such-sprite"));

    // Only what is asked for is painted, each once; an empty id paints "rounded".
    const SpriteCell coin = atlas.Find("coin");
    const SpriteCell rounded = atlas.Find("");
    // Two cells after five known ids were queried shows that Knows paints nothing.
    EXPECT_EQ(atlas.cellCount(), 2);
    EXPECT_NE(std::make_pair(coin.x, coin.y), std::make_pair(rounded.x, rounded.y));
    // Taking the list also empties it, so the later check for an empty list covers only the
    // repeated requests.
    EXPECT_EQ(atlas.takeDirtyCells().size(), 2u);
    const uint64_t version = atlas.version();
    const SpriteCell again = atlas.Find("coin");
    // Asked for by name this time, it must find the cell that the empty id painted.
    atlas.Find("rounded");
    EXPECT_EQ(std::make_pair(again.x, again.y), std::make_pair(coin.x, coin.y));
    EXPECT_EQ(atlas.version(), version) << "asking again paints nothing";
    EXPECT_TRUE(atlas.takeDirtyCells().empty());
    EXPECT_EQ(atlas.cellCount(), 2);
}

TEST(SpriteAtlas, ReportsEachChangedCellOnceForUpload) {
    SpriteAtlas atlas;
    // Every built-in sprite painted: each cell once.
    for (const char* id : {"white", "rounded", "circle", "ring", "glow", "arrow", "hand", "coin",
                           "diamond", "gear", "switch_on", "switch_off", "star"})
        atlas.Find(id);
    std::vector<int> first = atlas.takeDirtyCells();
    EXPECT_EQ(static_cast<int>(first.size()), atlas.cellCount());
    EXPECT_EQ(atlas.cellCount(), 13);
    // A set drops duplicates, so equal sizes mean that no cell was listed twice.
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), first.size());
    EXPECT_TRUE(atlas.takeDirtyCells().empty());

    // An icon: its placeholder, then its picture, is one cell to upload again.
    const SpriteCell icon = atlas.Find("icon/booster/3");
    // Turns the texel position back into a cell index, row by row: the third column of the second
    // row gives kCellsPerRow + 2.
    const int index =
        (icon.y / SpriteAtlas::kCell) * SpriteAtlas::kCellsPerRow + icon.x / SpriteAtlas::kCell;
    std::vector<uint8_t> picture(static_cast<size_t>(SpriteAtlas::kCell) * SpriteAtlas::kCell * 4,
                                 0);
    // Row 5, column 7, second byte (green) of a picture that is otherwise zero; the At call below
    // reads the same texel back.
    picture[(5 * SpriteAtlas::kCell + 7) * 4 + 1] = 200;
    // The name is given here without the "icon/" prefix that Find takes.
    atlas.SetIcon("booster/3", picture);
    EXPECT_EQ(atlas.takeDirtyCells(), std::vector<int>{index});
    EXPECT_EQ(atlas.cellPixels(index), picture);
    EXPECT_EQ(atlas.At(icon.x + 7, icon.y + 5, 1), 200);
    // Texels past the cells in use read as clear.
    EXPECT_EQ(atlas.At(0, atlas.height() - 1, 3), 0);
    // A column left of the atlas reads as clear as well.
    EXPECT_EQ(atlas.At(-1, 0, 3), 0);
}
