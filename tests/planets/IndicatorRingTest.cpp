// Where a collectable's pointer stands on the screen ring around the rocket: never on the
// rocket, always inside the screen, off the HUD boxes and the other pointers, and on the item's
// side of the rocket when that side has room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "game/planets/Indicator.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Boxes up to 0.01 deep in each other count as apart, so rounding can't fail a test: with a ending
// at 100 and b starting at 99.995, 99.995 < 99.99 is false.
bool RingOverlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() - 0.01f && b.xMin() < a.xMax() - 0.01f &&
           a.yMin() < b.yMax() - 0.01f && b.yMin() < a.yMax() - 0.01f;
}

Rect RingBox(Vec2 c, Vec2 half) {
    return Rect{c.x - half.x, c.y - half.y, half.x * 2, half.y * 2};
}

bool RingInside(const Rect& box, const Rect& screen) {
    return box.xMin() >= screen.xMin() - 0.01f && box.xMax() <= screen.xMax() + 0.01f &&
           box.yMin() >= screen.yMin() - 0.01f && box.yMax() <= screen.yMax() + 0.01f;
}

struct RingScene {
    const char* name;
    Rect screen;
    Rect rocket;
    Vec2 half;
};

// In the second scene the 106 high pointer fits neither above (819 - 760 = 59) nor below (60 - 17
// = 43), so up and down must turn to a side. In the third the gaps beside the rocket are exactly
// the pointer's 90 wide, and in the last the left gap is 20 against a width of 80.
const RingScene kRingScenes[] = {
    {"phone, flight", {0, 17, 390, 802}, {148, 301, 95, 397}, {54, 53}},
    {"phone, tall rocket almost to the top", {0, 17, 390, 802}, {130, 60, 130, 700}, {54, 53}},
    {"small screen, wide rocket", {0, 10, 320, 540}, {90, 120, 140, 300}, {45, 45}},
    {"rocket off centre", {0, 0, 540, 960}, {20, 300, 110, 450}, {40, 40}},
};

const Vec2 kRingDirections[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0},
                                {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

TEST(IndicatorRing, ThePointerNeverCoversTheRocketAndStaysOnScreen) {
    for (const RingScene& s : kRingScenes)
        for (Vec2 dir : kRingDirections) {
            Vec2 spot;
            const bool found = Indicator::RingPoint(s.rocket, s.screen, glm::normalize(dir), s.half,
                                                    8, 0, {}, spot);
            const std::string where = std::string(s.name) + " toward (" + std::to_string(dir.x) +
                                      ", " + std::to_string(dir.y) + ")";
            ASSERT_TRUE(found) << where;
            const Rect box = RingBox(spot, s.half);
            EXPECT_FALSE(RingOverlap(box, s.rocket)) << where;
            EXPECT_TRUE(RingInside(box, s.screen)) << where;
        }
}

TEST(IndicatorRing, WithRoomThePointerStandsOnTheItemsSideAtTheMargin) {
    const Rect screen{0, 0, 1080, 2400};
    const Rect rocket{440, 900, 200, 600};
    const Vec2 half{50, 50};
    const Vec2 c = rocket.center();
    for (Vec2 dir : kRingDirections) {
        Vec2 spot;
        ASSERT_TRUE(
            Indicator::RingPoint(rocket, screen, glm::normalize(dir), half, 10, 0, {}, spot));
        const Vec2 off = spot - c;
        // Straight on the ray toward the item.
        EXPECT_NEAR(std::atan2(off.y, off.x), std::atan2(dir.y, dir.x), 1e-3f);
        // On the grown box's border: one side at the rocket's half size plus half the pointer
        // plus the margin.
        const float gapX = std::abs(off.x) - (rocket.width / 2 + half.x + 10);
        const float gapY = std::abs(off.y) - (rocket.height / 2 + half.y + 10);
        // Toward (1, 1) the offset is (160, 160): gapX is 160 - 160 = 0 and gapY is 160 - 360 =
        // -200. A larger gap of zero means on the border; above zero would be outside, below zero
        // inside.
        EXPECT_NEAR(std::max(gapX, gapY), 0, 1e-2f);
    }
    // A minimum radius widens a thin rocket's ring.
    Vec2 spot;
    // Half the width plus half the pointer is 10 + 50 = 60, less than the minimum of 200, so the
    // spot lies 200 to the right of the centre at 540.
    ASSERT_TRUE(
        Indicator::RingPoint(Rect{530, 900, 20, 600}, screen, Vec2(1, 0), half, 0, 200, {}, spot));
    EXPECT_NEAR(spot.x - 540, 200, 1e-2f);
}

TEST(IndicatorRing, ATakenSpotSendsThePointerAlongTheRingToTheNearestFreeOne) {
    const RingScene& s = kRingScenes[0];
    Vec2 first;
    ASSERT_TRUE(Indicator::RingPoint(s.rocket, s.screen, Vec2(0, 1), s.half, 8, 0, {}, first));
    // A second item in nearly the same direction, with a HUD column on the right.
    const std::vector<Rect> avoid = {RingBox(first, s.half), Rect{343, 239, 22, 400}};
    Vec2 second;
    // Leaning by 0.05 moves the first candidate just 13 to the right, well inside the first
    // pointer's box, so the search has to go on round the ring.
    ASSERT_TRUE(Indicator::RingPoint(s.rocket, s.screen, glm::normalize(Vec2(0.05f, 1)), s.half, 8,
                                     0, avoid, second));
    const Rect box = RingBox(second, s.half);
    for (const Rect& r : avoid) EXPECT_FALSE(RingOverlap(box, r));
    EXPECT_FALSE(RingOverlap(box, s.rocket));
    EXPECT_TRUE(RingInside(box, s.screen));
}

TEST(IndicatorRing, NoFreeSpotIsReportedInsteadOfOverlapping) {
    // The rocket fills the screen: nowhere to stand.
    const Rect screen{0, 0, 390, 844};
    Vec2 spot;
    EXPECT_FALSE(Indicator::RingPoint(Rect{0, 0, 390, 844}, screen, Vec2(0, 1), Vec2(50, 50), 8, 0,
                                      {}, spot));
    // A screen smaller than the pointer.
    EXPECT_FALSE(Indicator::RingPoint(Rect{40, 40, 10, 10}, Rect{0, 0, 60, 60}, Vec2(0, 1),
                                      Vec2(50, 50), 8, 0, {}, spot));
    // Everything around the rocket is taken by HUD boxes.
    const Rect rocket{170, 300, 50, 300};
    // The four boxes tile the screen around the rocket: left, right, above and below. Wherever the
    // 60 wide pointer stands, it meets one of them or the rocket.
    const std::vector<Rect> avoid = {Rect{0, 0, 170, 844}, Rect{220, 0, 170, 844},
                                     Rect{170, 600, 50, 244}, Rect{170, 0, 50, 300}};
    EXPECT_FALSE(Indicator::RingPoint(rocket, screen, Vec2(0, 1), Vec2(30, 30), 8, 0, avoid, spot));
}

// The search as plainly written: every spot worked out exactly, in the order the pointer tries
// them (from the item's direction both ways round, above the floor first).
bool PlainRingPoint(const Rect& rocket, const Rect& screen, Vec2 dir, Vec2 half, float margin,
                    float minRadius, const std::vector<Rect>& avoid, Vec2& out, float floor) {
    constexpr float kHalf = 3.14159265f;
    constexpr int kSteps = 90;
    const Vec2 c = rocket.center();
    const float ra = std::max(rocket.width * 0.5f + half.x + margin, minRadius);
    const float rb = std::max(rocket.height * 0.5f + half.y + margin, minRadius);
    const float lo_x = screen.xMin() + half.x, hi_x = screen.xMax() - half.x;
    const float lo_y = screen.yMin() + half.y, hi_y = screen.yMax() - half.y;
    // No direction counts as straight up; atan2(0, 0) would give 0, which is to the right.
    const float base = glm::length(dir) > 1e-6f ? std::atan2(dir.y, dir.x) : kHalf * 0.5f;
    auto spot = [&](float angle) {
        const Vec2 d(std::cos(angle), std::sin(angle));
        // The ray leaves the grown box through the side it meets first, so the smaller distance
        // wins. A ray along one axis doesn't meet the sides of the other, and infinity takes those
        // out of the choice without dividing by zero.
        const float t = std::min(std::abs(d.x) > 1e-6f ? ra / std::abs(d.x) : INFINITY,
                                 std::abs(d.y) > 1e-6f ? rb / std::abs(d.y) : INFINITY);
        Vec2 p = c + d * t;
        // Clamping comes after the ray and can push the spot back over the rocket, which is why
        // free() tests the rocket as well. std::clamp needs low <= high, so a pointer larger than
        // the screen goes to the screen's centre.
        p.x = lo_x <= hi_x ? std::clamp(p.x, lo_x, hi_x) : screen.center().x;
        p.y = lo_y <= hi_y ? std::clamp(p.y, lo_y, hi_y) : screen.center().y;
        return p;
    };
    // Strict comparisons without RingOverlap's tolerance: a box that shares an edge is still free,
    // one that reaches in by a hair is not.
    auto free = [&](Vec2 p) {
        if (lo_x > hi_x || lo_y > hi_y) return false;
        const Rect box = RingBox(p, half);
        auto meets = [&](const Rect& r) {
            return box.xMin() < r.xMax() && r.xMin() < box.xMax() && box.yMin() < r.yMax() &&
                   r.yMin() < box.yMax();
        };
        if (meets(rocket)) return false;
        for (const Rect& r : avoid)
            if (meets(r)) return false;
        return true;
    };
    // Spots refused in the first pass are remembered, so the second tries just those skipped for
    // lying below the floor.
    bool taken[kSteps + 1][2] = {};
    // The first pass takes spots whose lower edge is at or above the floor, the second the rest.
    // With no floor there is nothing to prefer and the search starts at the second.
    for (int pass = floor > -INFINITY ? 0 : 1; pass < 2; ++pass)
        for (int i = 0; i <= kSteps; ++i) {
            const float turn = kHalf * static_cast<float>(i) / kSteps;
            for (int k = 0; k < 2; ++k) {
                const Vec2 p = spot(base + (k == 0 ? 1.f : -1.f) * turn);
                if (pass == 1 || p.y - half.y >= floor) {
                    if (!taken[i][k] && free(p)) {
                        out = p;
                        return true;
                    }
                    taken[i][k] = true;
                }
                // At no turn and at half a turn both ways lead to the same place, so one try is
                // enough.
                if (i == 0 || i == kSteps) break;
            }
        }
    // A failed search still answers with the spot toward the item, and the test below compares
    // that too.
    out = spot(base);
    return false;
}

TEST(IndicatorRing, TheChosenSpotIsTheFirstFreeOneToTheBitEvenBesideBoxesThatJustTouchIt) {
    std::mt19937 random(11);
    auto between = [&](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(random);
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Rect screen{0, between(0, 30), between(300, 1200), between(500, 2400)};
        const Rect rocket{between(-50, screen.width), between(-50, screen.height), between(0, 400),
                          between(0, 1300)};
        const Vec2 half{between(10, 110), between(10, 110)};
        const float margin = between(0, 24);
        const float minRadius = round % 3 == 0 ? between(0, 400) : 0;
        const float angle = between(-4, 4);
        const Vec2 dir = round % 17 == 0 ? Vec2(0) : Vec2(std::cos(angle), std::sin(angle));
        const float floor = round % 2 ? rocket.yMin() : -INFINITY;
        std::vector<Rect> avoid;
        const int boxes = static_cast<int>(between(0, 40));
        for (int b = 0; b < boxes; ++b)
            avoid.push_back({between(0, screen.width), between(0, screen.height), between(1, 300),
                             between(1, 300)});
        // Boxes laid against the last answer's box, touching it exactly or by a hair, until the
        // answer moves a few times.
        for (int squeeze = 0; squeeze < 4; ++squeeze) {
            Vec2 want, got;
            const bool wantFound =
                PlainRingPoint(rocket, screen, dir, half, margin, minRadius, avoid, want, floor);
            const bool gotFound = Indicator::RingPoint(rocket, screen, dir, half, margin, minRadius,
                                                       avoid, got, floor);
            ASSERT_EQ(gotFound, wantFound);
            // Equality, not nearness: one differing bit can decide whether two boxes touch, and so
            // which spot comes first.
            ASSERT_EQ(got.x, want.x);
            ASSERT_EQ(got.y, want.y);
            if (!wantFound) break;
            const Rect b = RingBox(want, half);
            // On even passes the new boxes are laid edge to edge with the answer, where rounding
            // decides; on odd ones they reach 0.001 into it, so the next pass has to settle
            // elsewhere.
            const float hair = squeeze % 2 ? 1e-3f : 0;
            avoid.push_back({b.xMax() - hair, b.y, 40, b.height});
            avoid.push_back({b.xMin() - 40 + hair, b.y, 40, b.height});
            avoid.push_back({b.x, b.yMax() - hair, b.width, 40});
            avoid.push_back({b.x, b.yMin() - 40 + hair, b.width, 40});
        }
    }
}

}  // namespace
