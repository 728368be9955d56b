// Where a collectable's pointer stands on the screen ring around the rocket: never on the
// rocket, always inside the screen, off the HUD boxes and the other pointers, and on the item's
// side of the rocket when that side has room.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/planets/Indicator.h"

using engine::Rect;
using engine::Vec2;

namespace {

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
        EXPECT_NEAR(std::max(gapX, gapY), 0, 1e-2f);
    }
    // A minimum radius widens a thin rocket's ring.
    Vec2 spot;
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
    const std::vector<Rect> avoid = {Rect{0, 0, 170, 844}, Rect{220, 0, 170, 844},
                                     Rect{170, 600, 50, 244}, Rect{170, 0, 50, 300}};
    EXPECT_FALSE(Indicator::RingPoint(rocket, screen, Vec2(0, 1), Vec2(30, 30), 8, 0, avoid, spot));
}

}  // namespace
