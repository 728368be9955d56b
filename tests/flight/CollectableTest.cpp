// Collectables on the real level scene: where the rows go (the first flight's single box, the
// minimum row height, the per-position drift), the star and VIP-box schedules counted in
// lift-offs, what a collection does, the reset after a landing, and the pointers' collection
// bound, left-behind items and popups. Rows are placed from a target distance raised by the
// test in the scene's first frame, before the garage computes its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FlightSceneFixture.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/flight/Collectable.h"
#include "game/flight/CollectableManagerSecond.h"
#include "game/planets/Indicator.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

namespace {

/// The HUD pointer the manager gave an item.
Indicator* PointerOf(Collectable* item) {
    return item ? dynamic_cast<Indicator*>(item->CollectableIndicator()) : nullptr;
}

struct Collectables : FlightScene {
    CollectableManagerSecond* manager = nullptr;

    // Loads the level scene, gives the flight the target distance `range` in its first frame
    // and lets the scene settle.
    void LoadWithRange(float range, uint64_t seed = 7) {
        game.Boot({.scene = 1, .frames = 1, .dt = kDt, .seed = seed});
        eng = &game.engine();
        manager = eng->FindObjectOfType<CollectableManagerSecond>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->_rocketController, nullptr);
        EventManager::OnEstimatedRange.Raise(range);
        Step(30);
    }
    // A clean process and an empty store for the next case of a table.
    void Fresh() {
        game.Close();
        eng = nullptr;
        store.DeleteAll();
        raised.clear();
        manager = nullptr;
    }
    std::vector<Collectable*> Row() const { return manager->createdCollectables; }
    Collectable* At(int index) const {
        for (Collectable* c : manager->createdCollectables)
            if (c->index == index) return c;
        return nullptr;
    }
    engine::Vec3 RocketPos() const { return Rocket()->transform()->position(); }
    engine::Vec3 RocketUp() const { return Rocket()->transform()->up(); }
    int Saved(const GameData::Scripts::Managers::SaveKey& key) const {
        return SaveManager::GetInt(key, 0);
    }
};

}  // namespace

TEST_F(Collectables, FirstFlightHasOneLootBoxThirtyUpWithItsPointer) {
    LoadWithRange(400);
    ASSERT_EQ(Row().size(), 1u);
    Collectable* box = Row()[0];
    EXPECT_EQ(box->index, 0);
    EXPECT_EQ(box->collectableType, CollectableType::LootBox);
    const engine::Vec3 p = box->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 30);
    ASSERT_NE(box->CollectableIndicator(), nullptr);
    EXPECT_EQ(box->CollectableIndicator()->transform()->parent(),
              eng->Find("UI/Screens/Ingame/Indicators")->transform());
    EXPECT_EQ(manager->collectableIndicators.size(), 1u);
    EXPECT_EQ(manager->_createdPhaseCount, 1);
}

TEST_F(Collectables, RowsSpreadAroundTheLaunchLineAndALowFirstRowIsRaisedTo100) {
    SaveManager::SetInt(SaveManager::LiftOff, 4);
    // Home planet: two rows per flight. Range 120: the first row computes to 60, goes to 100
    // (shift 40); the second computes to 120 and goes to 160.
    LoadWithRange(120);
    ASSERT_EQ(manager->_currentPlanetCollectablePhaseCount, 2);
    ASSERT_EQ(Row().size(), 3u);
    EXPECT_TRUE(manager->_isCollectableShiftYPos);
    EXPECT_FLOAT_EQ(manager->_shiftYValue, 40);
    const float e1 = 100 * 0.19f + 25;  // spacing; jitter bounds are 2 at height 100
    for (int i = 0; i < 3; ++i) {
        const engine::Vec3 p = At(i)->transform()->position();
        EXPECT_NEAR(p.x, e1 * static_cast<float>(i - 1), 2.001f) << i;
        EXPECT_NEAR(p.y, 100, 2.001f) << i;
        EXPECT_FLOAT_EQ(p.z, 0);
    }

    At(1)->CollectableIndicator()->Collect();
    Step(2);
    ASSERT_EQ(Row().size(), 3u);
    const float t = (160.f - 100) / 400, v = 2 + t * 48, h = 2 + t * 28, e2 = 160 * 0.19f + 25;
    for (int i = 0; i < 3; ++i) {
        const engine::Vec3 p = At(i)->transform()->position();
        EXPECT_NEAR(p.x, e2 * static_cast<float>(i - 1), h + 0.001f) << i;
        EXPECT_NEAR(p.y, 160, v + 0.001f) << i;
    }
    // Both rows of the planet are placed: a further collection puts up nothing.
    At(0)->CollectableIndicator()->Collect();
    Step(2);
    EXPECT_TRUE(Row().empty());
    EXPECT_EQ(manager->_createdPhaseCount, 2);
}

TEST_F(Collectables, OftenCollectedPositionsDriftHigherByAnEighthOfTheRangeEach) {
    SaveManager::SetInt(SaveManager::LiftOff, 3);
    SaveManager::SetInt(SaveManager::collected_index_ + 0, 0);
    SaveManager::SetInt(SaveManager::collected_index_ + 1, 2);
    SaveManager::SetInt(SaveManager::collected_index_ + 2, 1);
    LoadWithRange(400);  // first row at 200: vertical jitter 2 + 0.25 x 48 = 14
    ASSERT_EQ(Row().size(), 3u);
    const float expected[3] = {200, 200 + 2 * 50.f, 200 + 50.f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(At(i)->transform()->position().y, expected[i], 14.001f) << i;
    EXPECT_EQ(manager->collectedCounts, (std::array<int, 3>{0, 2, 1}));
}

TEST_F(Collectables, StarAndVipBoxFollowTheirLiftOffSchedules) {
    struct Case {
        int liftOff;
        int starTakenAt;
        bool starDue;
        int vipTakenAt;
        bool vipDue;
        bool expectStar;
        bool expectVip;
    };
    // Star every 5 lift-offs, VIP box every 3, counted from the flight that took the last one.
    const Case cases[] = {
        {12, 12, false, 12, false, false, false},  // the count that took them never qualifies
        {16, 12, false, 14, false, false, false},
        {17, 12, false, 14, false, true, true},  // 17 - 12 = 5, 17 - 14 = 3
        {22, 12, false, 10, false, true, true},  // 10 and 4 ratios later
        {13, 12, true, 12, true, true, true},    // due and not yet collected: placed again
    };
    for (const Case& c : cases)
        for (uint64_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << "lift-off " << c.liftOff << " seed " << seed);
            Fresh();
            SaveManager::SetInt(SaveManager::LiftOff, c.liftOff);
            SaveManager::SetInt(SaveManager::star_lift_off_value, c.starTakenAt);
            SaveManager::SetBool(SaveManager::star_spawed, c.starDue);
            SaveManager::SetInt(SaveManager::vip_box_take_lift_off_value, c.vipTakenAt);
            SaveManager::SetBool(SaveManager::vip_box_spawed, c.vipDue);
            LoadWithRange(400, seed);
            ASSERT_EQ(manager->starSpawnRatio, 5);  // the scene's ratios
            ASSERT_EQ(manager->vipSpawnRatio, 3);
            int stars = 0, vips = 0;
            for (Collectable* item : Row()) {
                stars += item->collectableType == CollectableType::Star;
                vips += item->collectableType == CollectableType::VipLootBox;
                if (item->collectableType != CollectableType::LootBox) {
                    EXPECT_NE(item->index, 1) << "special items take the outer positions only";
                }
            }
            // When both pick the same position the star replaces the VIP box.
            EXPECT_EQ(stars, c.expectStar ? 1 : 0);
            if (!(c.expectStar && c.expectVip)) {
                EXPECT_EQ(vips, c.expectVip ? 1 : 0);
            }
            EXPECT_EQ(SaveManager::GetBool(SaveManager::star_spawed, false), c.expectStar);
            EXPECT_EQ(SaveManager::GetBool(SaveManager::vip_box_spawed, false), c.expectVip);
        }
}

TEST_F(Collectables, CollectingCountsClearsTheRowAndPutsUpTheNextHigher) {
    struct Case {
        bool starDue, vipDue;
        CollectableType kind;
        const GameData::Scripts::Managers::SaveKey* counter;
    };
    const Case cases[] = {
        {false, false, CollectableType::LootBox, &SaveManager::loot_box_collected},
        {false, true, CollectableType::VipLootBox, &SaveManager::vip_collected},
        {true, false, CollectableType::Star, &SaveManager::star_collected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Fresh();
        SaveManager::SetInt(SaveManager::LiftOff, 8);
        SaveManager::SetInt(SaveManager::star_lift_off_value, 7);
        SaveManager::SetInt(SaveManager::vip_box_take_lift_off_value, 7);
        SaveManager::SetBool(SaveManager::star_spawed, c.starDue);
        SaveManager::SetBool(SaveManager::vip_box_spawed, c.vipDue);
        SaveManager::SetInt(*c.counter, 4);
        LoadWithRange(600);
        Collectable* target = nullptr;
        for (Collectable* item : Row())
            if (item->collectableType == c.kind) target = item;
        ASSERT_NE(target, nullptr);
        const int index = target->index;
        std::vector<engine::Ref<Collectable>> before;
        float lowest = 1e9f;
        for (Collectable* item : Row()) {
            before.emplace_back(item);
            lowest = std::min(lowest, item->transform()->position().y);
        }
        raised.clear();

        target->CollectableIndicator()->Collect();
        EXPECT_EQ(Saved(*c.counter), 5);
        EXPECT_EQ(Count("OnCollectableCollected", std::to_string(index)), 1);
        EXPECT_EQ(manager->collectedCounts[static_cast<size_t>(index)], 1);
        Step(1);
        // The old row is gone at once (the collected item with it); a new one stands higher.
        for (const engine::Ref<Collectable>& item : before) EXPECT_FALSE(item);
        EXPECT_TRUE(eng->FindObjectsOfType<Collectable>().size() == Row().size());
        ASSERT_EQ(Row().size(), 3u);
        for (Collectable* item : Row()) {
            EXPECT_GT(item->transform()->position().y, lowest);
            EXPECT_EQ(item->collectableType, CollectableType::LootBox);  // specials: first row only
        }
        if (c.kind == CollectableType::Star) {
            EXPECT_FALSE(SaveManager::GetBool(SaveManager::star_spawed, true));
            EXPECT_EQ(Saved(SaveManager::star_lift_off_value), 8);
        }
        if (c.kind == CollectableType::VipLootBox) {
            EXPECT_FALSE(SaveManager::GetBool(SaveManager::vip_box_spawed, true));
            EXPECT_EQ(Saved(SaveManager::vip_box_take_lift_off_value), 8);
        }
        // The scene's end keeps the per-position count for the next flight.
        game.Close();
        eng = nullptr;
        EXPECT_EQ(Saved(SaveManager::collected_index_ + index), 1);
    }
}

TEST_F(Collectables, LandingResetsThePerPositionCounts) {
    SaveManager::SetInt(SaveManager::LiftOff, 3);
    for (int i = 0; i < 3; ++i) SaveManager::SetInt(SaveManager::collected_index_ + i, i + 2);
    LoadWithRange(400);
    EventManager::OnRocketLandedPlanet.Raise(Rocket(), 1);
    EXPECT_EQ(manager->collectedCounts, (std::array<int, 3>{0, 0, 0}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Saved(SaveManager::collected_index_ + i), 0) << i;
    game.Close();
    eng = nullptr;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Saved(SaveManager::collected_index_ + i), 0) << i;
}

TEST_F(Collectables, GreenPointerCollectsOnlyBelowLevelTimesFivePlus25) {
    struct Case {
        int storedLevel;  // the player sees one more
        float worldDistance;
        int shown;
        bool collects;
    };
    const Case cases[] = {
        {0, 5.9f, 29, true},  // level 1: bound 30
        {0, 6.05f, 30, false},
        {1, 6.9f, 34, true},  // level 2: bound 35
        {1, 7.05f, 35, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldDistance);
        Fresh();
        SaveManager::SetInt(SaveManager::UserLevel, c.storedLevel);
        LoadWithRange(400);  // first flight: the single box at 30 up
        Collectable* box = Row()[0];
        // Collecting clears the row, pointers included: watch them through references.
        engine::Ref<Collectable> item(box);
        engine::Ref<Indicator> pointer(PointerOf(box));
        // Beside the rocket at that distance first: the pointer shows it, red, and collects
        // nothing.
        const engine::Vec3 side = glm::normalize(glm::cross(RocketUp(), engine::Vec3(0, 0, 1)));
        box->transform()->SetPosition(RocketPos() + side * 40.f);  // far off course: turns red
        Step(1);
        box->transform()->SetPosition(RocketPos() + side * c.worldDistance);
        Step(1);
        ASSERT_TRUE(pointer);
        EXPECT_EQ(pointer->distance, c.shown);
        EXPECT_FALSE(pointer->IsCorrect());
        // Then straight ahead of the nose, so the pointer turns green.
        box->transform()->SetPosition(RocketPos() + RocketUp() * c.worldDistance);
        Step(3);
        EXPECT_EQ(Saved(SaveManager::loot_box_collected), c.collects ? 1 : 0);
        if (item) {
            EXPECT_EQ(item->isCollect, c.collects);
        }
        EXPECT_EQ(pointer && pointer->gameObject()->activeSelf(), !c.collects);
        if (!c.collects) {
            EXPECT_TRUE(pointer->IsCorrect());
            EXPECT_EQ(pointer->_distanceTxt->text, std::to_string(c.shown) + "m");
        }
    }
}

TEST_F(Collectables, AnItemBelowTheRocketLosesItsPointerAndIsNeverCollected) {
    LoadWithRange(400);
    Collectable* box = Row()[0];
    Indicator* pointer = PointerOf(box);
    box->transform()->SetPosition(RocketPos() + engine::Vec3(0, -1, 0));
    Step(2);
    EXPECT_FALSE(pointer->gameObject()->activeSelf());
    // Even back in front of the nose and close, a passed item stays uncollected.
    box->transform()->SetPosition(RocketPos() + RocketUp() * 2.f);
    Step(10);
    EXPECT_FALSE(box->isCollect);
    EXPECT_EQ(Saved(SaveManager::loot_box_collected), 0);
    EXPECT_EQ(Count("OnCollectableCollected"), 0);
}

TEST_F(Collectables, APopupHidesPointersAndClosingItRestoresTheGlowOnlyOnCourse) {
    SaveManager::SetInt(SaveManager::LiftOff, 2);
    LoadWithRange(800);
    Indicator* onCourse = PointerOf(At(1));
    Indicator* offCourse = PointerOf(At(0));
    At(1)->transform()->SetPosition(RocketPos() + RocketUp() * 150.f);
    At(0)->transform()->SetPosition(RocketPos() + engine::Vec3(-60, 120, 0));
    Step(3);
    ASSERT_TRUE(onCourse->IsCorrect());
    ASSERT_FALSE(offCourse->IsCorrect());
    EXPECT_TRUE(onCourse->ps->isPlaying());
    EXPECT_FALSE(offCourse->ps->isPlaying());
    EXPECT_EQ(onCourse->_indicatorImg->color, Indicator::kCorrectColor);
    EXPECT_EQ(offCourse->_indicatorImg->color, Indicator::kWrongColor);

    EventManager::OnAnyPopupOpened.Raise(true);
    for (Indicator* p : {onCourse, offCourse}) {
        EXPECT_FLOAT_EQ(p->popupCanvasGroup->alpha, 0);
        EXPECT_FALSE(p->ps->isPlaying());
    }
    EventManager::OnAnyPopupOpened.Raise(false);
    for (Indicator* p : {onCourse, offCourse}) EXPECT_FLOAT_EQ(p->popupCanvasGroup->alpha, 1);
    EXPECT_TRUE(onCourse->ps->isPlaying());
    EXPECT_FALSE(offCourse->ps->isPlaying());
}

TEST_F(Collectables, GarageDragFadesPointersOverAQuarterSecond) {
    SaveManager::SetInt(SaveManager::LiftOff, 2);
    LoadWithRange(800);
    Indicator* pointer = PointerOf(At(1));
    At(1)->transform()->SetPosition(RocketPos() + RocketUp() * 150.f);
    Step(2);
    ASSERT_TRUE(pointer->IsCorrect());
    EventManager::OnVisibilityIndicatorCanvasGroup.Raise(false);
    Step(7);
    EXPECT_GT(pointer->canvasGroup->alpha, 0);
    EXPECT_LT(pointer->canvasGroup->alpha, 1);
    Step(10);
    EXPECT_FLOAT_EQ(pointer->canvasGroup->alpha, 0);
    EXPECT_FALSE(pointer->ps->isPlaying());
    EventManager::OnVisibilityIndicatorCanvasGroup.Raise(true);
    Step(20);
    EXPECT_FLOAT_EQ(pointer->canvasGroup->alpha, 1);
    EXPECT_TRUE(pointer->ps->isPlaying());
}
