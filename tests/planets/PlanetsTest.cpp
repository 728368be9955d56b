// The planet ladder on the real level scene: placement of the two planets, the target's landing
// trigger, the turning sky, the automatic landing and its announcement, advancing the saved
// planets, and a strong rocket's flight from the pad onto the first planet. Frames are stepped
// at 60 per second with a store that remembers what was flushed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/RenderSettings.h"
#include "game/content/FlightContent.h"
#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/RaiseTrace.h"
#include "game/core/SaveManager.h"
#include "game/flight/Planet.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/flight/ScoreManager.h"
#include "game/planets/PlanetPopupManager.h"
#include "game/planets/RocketLander.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/HeatShieldController.h"
#include "platform/MemoryPrefsStore.h"
#include "render/mesh/MeshLibrary.h"
#include "render/mesh/PlanetMeshes.h"
#include "tests/platform/TempDir.h"
#include "tests/support/ContentCopy.h"
#include "tests/support/LevelHarness.h"

using engine::Vec3;
using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

namespace {

constexpr float kPlanetsDt = 1.f / 60;

// An in-memory store that keeps a copy of its entries as of the last flush, the way a file
// on disk would.
class FlushedStore final : public platform::PrefsStore {
public:
    // Writes change the live entries alone. The flushed copy changes in Save(), so a value that
    // was set but not flushed doesn't show in OnDisk().
    void SetInt(const std::string& k, int v) override { _live.SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { _live.SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override { _live.SetString(k, v); }
    int GetInt(const std::string& k, int d) const override { return _live.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return _live.GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return _live.GetString(k, d);
    }
    bool HasKey(const std::string& k) const override { return _live.HasKey(k); }
    void DeleteKey(const std::string& k) override { _live.DeleteKey(k); }
    void DeleteAll() override { _live.DeleteAll(); }
    // The copy is rebuilt from nothing at each flush, so a key deleted since the last one
    // disappears here too. Floats and strings are left out, since OnDisk() answers for ints.
    bool Save() override {
        _disk.clear();
        for (const auto& e : _live.Entries())
            if (e.type == platform::PrefType::Int) _disk[e.key] = e.i;
        return true;
    }
    std::vector<platform::PrefEntry> Entries() const override { return _live.Entries(); }
    /// The int as last flushed, or `def`.
    int OnDisk(const std::string& k, int def) const {
        auto it = _disk.find(k);
        return it == _disk.end() ? def : it->second;
    }

private:
    platform::MemoryPrefsStore _live;
    std::map<std::string, int> _disk;
};

using Raised = LevelHarness::Raised;

// A test that plays over a restart calls TearDown() and SetUp() itself: the level closes, while
// the store keeps its entries and the load counter runs on. The store is declared before the
// harness because the harness is built on it.
struct Planets : ::testing::Test {
    FlushedStore store;
    LevelHarness game{store};
    // Borrowed: set by LoadLevel() or by the test itself, and cleared in TearDown() once the
    // harness has closed the level. Step() needs it set.
    engine::Engine* eng = nullptr;
    std::vector<Raised>& raised = game.raised;
    uint64_t loads = 0;  // each load its own random placement

    void SetUp() override {
        // The render settings are shared by all tests in the process, so a sky left by an earlier
        // one must go first.
        engine::RenderSettings::Reset();
        ladder = FlightContent::LoadPlanets(ORBIT_CONTENT_DIR);
    }
    void TearDown() override {
        game.Close();
        eng = nullptr;
    }
    // Loads the level scene (or the boot scene, which loads it and reloads it on a retry).
    void LoadLevel(int scene = 1) {
        // The boot scene gets twice the frames, a full second, as it has to load the level before
        // the checks below can find a rocket.
        game.Boot(
            {.scene = scene, .frames = scene == 0 ? 60 : 30, .dt = kPlanetsDt, .seed = ++loads});
        eng = &game.engine();
        ASSERT_NE(Rocket(), nullptr);
        ASSERT_NE(Manager(), nullptr);
    }
    void Step(int frames = 1, float dt = kPlanetsDt) {
        for (int i = 0; i < frames; ++i) eng->Frame(dt);
    }
    // Looks before it steps, so an event already in the record returns at once without a frame;
    // clear the record first when an older one must not count. Thirty seconds come to about 1800
    // frames, and the last look catches an event raised by the final frame.
    bool StepUntil(const std::string& name, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kPlanetsDt); ++i) {
            if (Count(name) > 0) return true;
            Step();
        }
        return Count(name) > 0;
    }
    // Asked anew at each use, because a scene load can replace the managers; null while there are
    // none.
    PlanetManager* Manager() const {
        auto* m = InstanceManager::Managers::instance;
        return m ? m->planetManager : nullptr;
    }
    RocketController* Rocket() const {
        auto* m = InstanceManager::Managers::instance;
        return m && m->rocketManager ? m->rocketManager->rocketController : nullptr;
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(raised.begin(), raised.end(),
                                              [&](const Raised& r) { return r.name == name; }));
    }
    // The result points into the record's vector, so it holds until the record next grows or is
    // cleared: use it before stepping on.
    const Raised* First(const std::string& name) const {
        for (const auto& r : raised)
            if (r.name == name) return &r;
        return nullptr;
    }
    // Where a rocket landing on `planet` comes to rest.
    static Vec3 RestPoint(const Planet* planet) {
        // Half the drawn height above the centre is the planet's top, and the lander's offset is
        // added to that. It is measured from the render bounds, not from the radius in the
        // content.
        return planet->transform()->position() +
               Vec3(0, 0.5f * planet->GetRenderBoundsSize().y + RocketLander::PLANET_LAND_OFFSET,
                    0);
    }

    PlanetsData ladder;
};

}  // namespace

TEST_F(Planets, LadderHasTwelveRisingPlanetsWithEveryPartKindAnnounced) {
    ASSERT_GE(ladder.Count(), 12);
    for (int i = 0; i < ladder.Count(); ++i) {
        const PlanetData& p = ladder.data[static_cast<size_t>(i)];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.index, i);
        EXPECT_FALSE(p.name.empty());
        // Index, place in the list and template name go together; the tests below look up a
        // planet's expected values by its saved index.
        EXPECT_EQ(p.planet, "planet/" + std::to_string(i));
        ASSERT_TRUE(p.skybox.sky);
        EXPECT_EQ(p.skybox.rotationHash, "_Rotation");
        // A rocket flying up the launch line, 12 units beside the planet, must meet the trigger.
        if (i > 0) {
            EXPECT_GT(p.triggerRadius, PlanetManager::kTargetSideOffset);
        }
        EXPECT_GT(p.triggerRadius, p.radius);
        for (ComponentType kind :
             {ComponentType::Booster, ComponentType::FuelTank, ComponentType::HeatShield}) {
            int level = 0;
            EXPECT_TRUE(p.TryGetComponentMaxLevel(kind, level));
            EXPECT_GE(level, 1);
        }
        // The first planet has none below it to compare with. From there on the height must grow
        // strictly, while the multiplier and the base speed may stay level.
        if (i == 0) continue;
        const PlanetData& below = ladder.data[static_cast<size_t>(i - 1)];
        EXPECT_GT(p.height, below.height);
        EXPECT_GE(p.moduleImpactMultiplier, below.moduleImpactMultiplier);
        EXPECT_GE(p.baseSpeed, below.baseSpeed);
    }
}

TEST_F(Planets, DamagedDetailsAreLoggedAndReplaced) {
    const PlanetsData d = FlightContent::ParsePlanets(R"({"planets": [
        {"name": "a", "radius": -3, "triggerRadius": 2, "currentPlanetCollectablePhaseCount": -1,
         "componentMaxLevels": [{"componentType": "Wing", "maxLevel": 3},
                                {"componentType": "FuelTank", "maxLevel": 100}],
         "skybox": {"rotationHash": ""}},
        {"name": "b", "skybox": {"myTintColor": "red"}}]})",
                                                      "test");
    ASSERT_EQ(d.Count(), 2);
    const PlanetData& a = d.data[0];
    EXPECT_GT(a.radius, 0);
    EXPECT_GT(a.triggerRadius, a.radius);
    EXPECT_EQ(a.currentPlanetCollectablePhaseCount, 0);
    // Wing is no known part kind, so that entry is dropped. The fuel tank's stays, with its level
    // of 100 cut to the maximum.
    ASSERT_EQ(a.componentMaxLevels.size(), 1u);
    int level = 0;
    EXPECT_FALSE(a.TryGetComponentMaxLevel(ComponentType::Booster, level));
    EXPECT_EQ(level, 0);
    EXPECT_TRUE(a.TryGetComponentMaxLevel(ComponentType::FuelTank, level));
    EXPECT_EQ(level, ModuleDataSO::kMaxLevels) << "the most levels content may define";
    EXPECT_EQ(a.skybox.rotationHash, "_Rotation");
    // A wrong type drops the entry's values, not the entry.
    EXPECT_EQ(d.data[1].index, 1);
    // The tint's wrong type costs b its valid name too, but the entry keeps its place, so planets
    // after it would not shift to other indices.
    EXPECT_TRUE(d.data[1].name.empty());
}

struct PlacementCase {
    const char* name;
    int current, target;
};

class Placement : public Planets, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, TargetFloatsTwelveBesideTheLineAtItsHeightAndTheHomeIsOff) {
    const PlacementCase& c = GetParam();
    // Saved before the load, because the planets are placed while the scene is built; a later
    // change leaves the placed ones as they are.
    SaveManager::SetInt(SaveManager::currentPlanet, c.current);
    SaveManager::SetInt(SaveManager::targetPlanet, c.target);
    LoadLevel();
    PlanetManager* pm = Manager();
    Planet* home = pm->CurrentPlanet();
    Planet* target = pm->TargetPlanet();
    ASSERT_TRUE(home && target);
    EXPECT_EQ(home->Data().index, c.current);
    EXPECT_EQ(target->Data().index, c.target);
    const Vec3 p = target->transform()->position();
    // The side is drawn at random on each load, so the distance is checked without its sign.
    EXPECT_FLOAT_EQ(std::fabs(p.x), PlanetManager::kTargetSideOffset);
    EXPECT_FLOAT_EQ(p.y, ladder.data[static_cast<size_t>(c.target)].height);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_FLOAT_EQ(target->_triggerCollider->radius, target->Data().triggerRadius);
    // Detection reaches three times as far as the trigger. Later tests put the rocket at 2.5
    // trigger radii, inside the one and outside the other.
    EXPECT_FLOAT_EQ(target->detectCollider->radius, target->Data().triggerRadius * 3);
    EXPECT_TRUE(target->_triggerCollider->isActiveAndEnabled());
    // Both home spheres are off, since the rocket starts on this planet and could otherwise be in
    // contact with it before it flies.
    EXPECT_FALSE(home->_triggerCollider->isActiveAndEnabled());
    EXPECT_FALSE(home->detectCollider->isActiveAndEnabled());
    // The home planet lies under the pad; the sky is the home planet's.
    EXPECT_LT(home->transform()->position().y + home->Data().radius, 0.01f);
    EXPECT_EQ(engine::RenderSettings::skybox, home->Data().skybox.sky);
    EXPECT_EQ(engine::RenderSettings::skybox->GetColor("_Tint").b,
              home->Data().skybox.myTintColor.b);
    const Raised* spawned = First("OnPlanetedSpawned");
    ASSERT_TRUE(spawned);
}

INSTANTIATE_TEST_SUITE_P(Planets, Placement,
                         ::testing::Values(PlacementCase{"FreshInstall", 0, 1},
                                           PlacementCase{"AfterThreeLandings", 3, 4}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Planets, BothSidesOccurOverManyLoads) {
    bool left = false, right = false;
    // The seeds run from 1 on, so the outcome is the same on each run. If both sides are equally
    // likely, twelve loads on one side have odds of 1 in 2048.
    for (int i = 0; i < 12 && !(left && right); ++i) {
        LoadLevel();
        const float x = Manager()->TargetPlanet()->transform()->position().x;
        (x < 0 ? left : right) = true;
        TearDown();
        SetUp();
    }
    EXPECT_TRUE(left && right);
}

TEST_F(Planets, SkyTurnsOnceInTenMinutesThenBack) {
    // The manager alone: ten minutes of the whole level scene would only cost time.
    auto bare = std::make_unique<engine::Engine>();
    // Step() now drives this engine; the harness's own is not booted in this test.
    eng = bare.get();
    auto* pm = engine::NewObject("PlanetManager")->AddComponent<PlanetManager>();
    pm->planetsData = &ladder;
    Step(1, 0.5f);
    ASSERT_EQ(engine::RenderSettings::skybox, ladder.data[0].skybox.sky);
    auto rotation = [] { return engine::RenderSettings::skybox->GetFloat("_Rotation"); };
    const double start = eng->time.time;
    EXPECT_NEAR(rotation(), 0, 0.5f);
    // Each quarter-second step turns the sky by 0.15 degrees (360 / 600 = 0.6 a second), well
    // within the half degree allowed. The small margin keeps a rounding error in the clock from
    // adding a step.
    auto stepTo = [&](double seconds) {
        while (eng->time.time - start < seconds - 1e-6) Step(1, 0.25f);
    };
    stepTo(150);
    // The quarter point shows the constant pace: an even ease in and out would also pass 180 at
    // half time, but would lag behind 90 here.
    EXPECT_NEAR(rotation(), 90, 0.5f);
    stepTo(300);
    EXPECT_NEAR(rotation(), 180, 0.5f);  // linear, no easing
    stepTo(600);
    EXPECT_NEAR(rotation(), 360, 0.5f);
    // This is 150 seconds into the way back: 360 - 150 * 0.6 = 270. A sky that started over would
    // show 90.
    stepTo(750);
    EXPECT_NEAR(rotation(), 270, 0.5f);  // and back
}

TEST_F(Planets, OnlyTheTargetStartsALandingAndOnlyOnce) {
    LoadLevel();
    RocketController* rc = Rocket();
    Planet* home = Manager()->CurrentPlanet();
    Planet* target = Manager()->TargetPlanet();
    raised.clear();

    // Inside the home planet: its spheres are off.
    const Vec3 pad = rc->transform()->position();
    rc->transform()->SetPosition(home->transform()->position());
    Step(3);
    EXPECT_EQ(Count("OnRocketStartLanding"), 0);
    rc->transform()->SetPosition(pad);
    // The zoom-out counted below depends on this: before lift-off the same contact raises none, as
    // the next test shows.
    EventManager::OnLiftOff.Raise();
    Step();

    // Into the target's detection sphere, then its trigger; out and back in again.
    const Vec3 centre = target->transform()->position();
    rc->transform()->SetPosition(centre - Vec3(0, target->Data().triggerRadius * 2.5f, 0));
    Step(3);
    EXPECT_EQ(Count("OnPlanetZoomOut"), 1);
    EXPECT_EQ(Count("OnRocketStartLanding"), 0);
    auto* lander = rc->GetComponent<RocketLander>();
    lander->SetEnabled(false);  // keep the rocket where the test puts it
    rc->transform()->SetPosition(centre);
    Step(3);
    rc->transform()->SetPosition(centre - Vec3(0, target->Data().triggerRadius * 2.5f, 0));
    Step(3);
    rc->transform()->SetPosition(centre);
    Step(3);
    EXPECT_EQ(Count("OnRocketStartLanding"), 1);
    // One zoom-out from the detector's contact, one from the planet arrow once the rocket was
    // inside the trigger radius; neither fires again on re-entry.
    EXPECT_EQ(Count("OnPlanetZoomOut"), 2);
    EXPECT_TRUE(target->isTriggered);
    // The home planet carries the flag as well, though it started no landing here.
    EXPECT_TRUE(home->isTriggered);
}

TEST_F(Planets, NoZoomOutBeforeLiftOff) {
    LoadLevel();
    Planet* target = Manager()->TargetPlanet();
    raised.clear();
    Rocket()->transform()->SetPosition(target->transform()->position() -
                                       Vec3(0, target->Data().triggerRadius * 2.5f, 0));
    Step(3);
    EXPECT_EQ(Count("OnPlanetZoomOut"), 0);
}

struct SwingCase {
    const char* name;
    Vec3 offset;  // from the planet's centre, in trigger radii
};

class Swing : public Planets, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(Swing, RocketEndsUprightOnTopAndLandingIsAnnouncedFourTenthsLater) {
    LoadLevel();
    RocketController* rc = Rocket();
    Planet* target = Manager()->TargetPlanet();
    // Taken before the tilt below: the attitude on the pad is the one the landing must restore.
    const engine::Quat upright = rc->transform()->rotation();
    const Vec3 centre = target->transform()->position();
    // Each offset has length 1, as 0.36 + 0.64 = 1, so the swing begins right on the trigger's
    // surface.
    rc->transform()->SetPosition(centre + GetParam().offset * target->Data().triggerRadius);
    rc->transform()->SetRotation(engine::Euler(0, 180, 25));
    raised.clear();
    EventManager::OnRocketStartLanding.Raise(target, rc);
    ASSERT_TRUE(StepUntil("OnRocketLandedPlanet", 30));

    const Raised* touchdown = First("OnLiftOffParticle");
    const Raised* landed = First("OnRocketLandedPlanet");
    ASSERT_TRUE(touchdown);
    EXPECT_NEAR(landed->time - touchdown->time, 0.4, 2 * kPlanetsDt);
    // Arguments are recorded as text with the planet's index last, so it is what follows the final
    // space. Without a space rfind gives npos, and adding 1 wraps to 0 and keeps the whole text.
    EXPECT_EQ(landed->args.substr(landed->args.rfind(' ') + 1),
              std::to_string(target->Data().index));
    const Vec3 rest = RestPoint(target);
    EXPECT_NEAR(glm::distance(rc->transform()->position(), rest), 0, 1e-3);
    // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
    // -1.
    EXPECT_NEAR(std::fabs(glm::dot(rc->transform()->rotation(), upright)), 1, 1e-5);
    // The rocket rests on the body, inside the atmosphere.
    EXPECT_NEAR(rest.y - centre.y, target->Data().radius, 0.05f);
    Step(30);
    EXPECT_EQ(Count("OnRocketLandedPlanet"), 1);
}

INSTANTIATE_TEST_SUITE_P(Planets, Swing,
                         ::testing::Values(SwingCase{"FromBelowLeft", Vec3(-0.6f, -0.8f, 0)},
                                           SwingCase{"FromBelowRight", Vec3(0.6f, -0.8f, 0)},
                                           SwingCase{"StraightBelow", Vec3(0, -1, 0)}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Planets, RocketStraightAboveDescendsAtOnceForTwoSeconds) {
    LoadLevel();
    RocketController* rc = Rocket();
    Planet* target = Manager()->TargetPlanet();
    // The plain rule: the game's own look speeds the landing up (Flight look tests).
    auto* lander = rc->gameObject()->GetComponent<RocketLander>();
    ASSERT_TRUE(lander);
    lander->swingSpeed = 1, lander->minSwingSpeed = 0, lander->turnRate = 0;
    lander->descentDuration = RocketLander::kDescentDuration;
    const Vec3 start = target->transform()->position() + Vec3(0, target->Data().triggerRadius, 0);
    rc->transform()->SetPosition(start);
    raised.clear();
    EventManager::OnRocketStartLanding.Raise(target, rc);
    // The first descent step ran in the raising frame: a 60th of the way down already.
    const Vec3 rest = RestPoint(target);
    // No frame has been stepped since the raise. One frame of 1/60 s in a two-second descent is
    // 1/120 of the way, which is kPlanetsDt / 2.
    EXPECT_NEAR(rc->transform()->position().y, start.y + (rest.y - start.y) * (kPlanetsDt / 2),
                1e-3);
    const double began = eng->time.time;
    ASSERT_TRUE(StepUntil("OnLiftOffParticle", 5));
    EXPECT_NEAR(First("OnLiftOffParticle")->time - began, 2.0, 2 * kPlanetsDt);
}

TEST_F(Planets, FuelEmptyDuringTheSwingStopsTheLandingForGood) {
    LoadLevel();
    RocketController* rc = Rocket();
    Planet* target = Manager()->TargetPlanet();
    rc->transform()->SetPosition(target->transform()->position() +
                                 Vec3(0.8f, -0.6f, 0) * target->Data().triggerRadius);
    EventManager::OnRocketStartLanding.Raise(target, rc);
    // From beside and below the centre the rocket first has to swing up to the top; a third of a
    // second later it is still on the way.
    Step(20);
    auto* lander = rc->GetComponent<RocketLander>();
    // Called directly on the lander, so no other listener of the fuel event takes part.
    lander->OnFuelEmptyHandler();
    const Vec3 where = rc->transform()->position();
    raised.clear();
    Step(120);
    EXPECT_FALSE(lander->enabled());
    EXPECT_EQ(Count("OnRocketLandedPlanet"), 0);
    // Exactly zero: the two seconds stepped above may not move the rocket by even a rounding
    // error.
    EXPECT_EQ(glm::distance(where, rc->transform()->position()), 0);
}

TEST_F(Planets, LandingAdvancesAndFlushesThePlanetsAndTheNextLoadFliesToTheNext) {
    LoadLevel();
    EventManager::OnRocketLandedPlanet.Raise(Rocket(), 1);
    // Read with no frame in between, so both the advance and the flush have to happen inside the
    // raise.
    EXPECT_EQ(store.OnDisk("currentPlanet", -1), 1);
    EXPECT_EQ(store.OnDisk("targetPlanet", -1), 2);
    // The placed planets stay until the scene loads again.
    EXPECT_EQ(Manager()->TargetPlanet()->Data().index, 1);

    TearDown();
    SetUp();
    LoadLevel();
    EXPECT_EQ(Manager()->CurrentPlanet()->Data().index, 1);
    EXPECT_EQ(Manager()->TargetPlanet()->Data().index, 2);
    EXPECT_FLOAT_EQ(Manager()->TargetPlanet()->transform()->position().y, ladder.data[2].height);
    // The speed comes from the planet the rocket leaves, not from the one it flies to.
    EXPECT_FLOAT_EQ(Rocket()->_baseSpeed, ladder.data[1].baseSpeed);
}

TEST_F(Planets, TheTopOfTheLadderStaysTheTarget) {
    const int last = ladder.Count() - 1;
    SaveManager::SetInt(SaveManager::currentPlanet, last - 1);
    SaveManager::SetInt(SaveManager::targetPlanet, last);
    LoadLevel();
    // One further would be last + 1, past the end of the ladder. The target stays at last, so home
    // and target become the same planet in the save.
    EventManager::OnRocketLandedPlanet.Raise(Rocket(), last);
    EXPECT_EQ(SaveManager::GetInt(SaveManager::currentPlanet, -1), last);
    EXPECT_EQ(SaveManager::GetInt(SaveManager::targetPlanet, -1), last);
}

struct HighScoreCase {
    const char* name;
    // On landing the score is multiplied by next / home and rounded to a whole number.
    float homeMultiplier, nextMultiplier;
    int highScore, expected;
};

class HighScoreScale : public Planets, public ::testing::WithParamInterface<HighScoreCase> {};

TEST_P(HighScoreScale, HighScoreMovesIntoTheNewPlanetsScale) {
    const HighScoreCase& c = GetParam();
    SaveManager::SetInt(SaveManager::HighScore, c.highScore);
    LoadLevel();
    PlanetsData custom = ladder;
    custom.data[0].moduleImpactMultiplier = c.homeMultiplier;
    custom.data[1].moduleImpactMultiplier = c.nextMultiplier;
    // This points to a local copy, so it has to be cleared before the test returns: the level
    // outlives the function and is closed in TearDown().
    Manager()->planetsData = &custom;
    RocketController* rc = Rocket();
    Planet* target = Manager()->TargetPlanet();
    // Straight above the planet the rocket descends without swinging round first, which keeps the
    // landing within the five seconds below.
    rc->transform()->SetPosition(target->transform()->position() +
                                 Vec3(0, target->Data().triggerRadius, 0));
    EventManager::OnRocketStartLanding.Raise(target, rc);
    ASSERT_TRUE(StepUntil("OnRocketLandedPlanet", 5));
    Step();
    EXPECT_EQ(SaveManager::GetInt(SaveManager::HighScore, -1), c.expected);
    Manager()->planetsData = nullptr;
}

// 1001 / 2 = 500.5 goes to 500 and 1003 / 2 = 501.5 to 502. Rounding halves up would fail the
// first of these rows, cutting them off the second.
INSTANTIATE_TEST_SUITE_P(Planets, HighScoreScale,
                         ::testing::Values(HighScoreCase{"Doubles", 1, 2, 1001, 2002},
                                           HighScoreCase{"HalfRoundsToEvenDown", 2, 1, 1001, 500},
                                           HighScoreCase{"HalfRoundsToEvenUp", 2, 1, 1003, 502}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Planets, StrongRocketLandsOnTheFirstPlanetAndTheSceneReloadsThere) {
    for (const char* mount : {"Center", "BottomLeft", "BottomRight", "MiddleLeft1", "MiddleRight1"})
        SaveManager::SetInt(SaveKey(mount), 2);
    SaveManager::SetInt(SaveKey("FuelTank"), 2);
    SaveManager::SetInt(SaveManager::LiftOff, 3);  // not the first flight: the rocket steers
    SaveManager::SetInt(SaveManager::MergeLevel, 2);
    LoadLevel(0);
    raised.clear();
    EventManager::OnLiftOff.Raise();
    // Boost in short bursts, always released well before the engine overheats.
    for (int burst = 0; burst < 60 && Count("OnRocketStartLanding") == 0; ++burst) {
        // Three quarters of a second on and as long off, so 60 bursts allow 90 seconds of flight.
        // The loop looks for the landing between bursts, so part of it may already have run when
        // the loop ends.
        EventManager::OnBoost.Raise(true);
        Step(45);
        EventManager::OnBoost.Raise(false);
        Step(45);
    }
    // Checked before the landing, so that a failed flight names its cause: an overheated engine or
    // an empty tank.
    ASSERT_EQ(Count("OnHeatMax"), 0);
    ASSERT_EQ(Count("OnFuelEmpty"), 0);
    ASSERT_EQ(Count("OnRocketStartLanding"), 1);
    ASSERT_TRUE(StepUntil("OnRocketLandedPlanet", 20));
    ASSERT_TRUE(StepUntil("OnNewPlanetDiscovered", 10));
    EXPECT_EQ(SaveManager::GetInt(SaveManager::currentPlanet, -1), 1);
    EXPECT_EQ(SaveManager::GetInt(SaveManager::targetPlanet, -1), 2);
    // Saved as 2 above; reaching the new planet raises it by one.
    EXPECT_EQ(SaveManager::GetInt(SaveManager::MergeLevel, -1), 3);
    // The discovery popup waits for the player; declining its multiplier reloads the scene.
    auto* popup = eng->FindObjectOfType<PlanetPopupManager>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isOpen());
    popup->Claim(1);
    ASSERT_TRUE(StepUntil("OnLevelRetried", 5));
    // Gives the reload half a second to build the level before its managers are looked up.
    Step(30);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->CurrentPlanet()->Data().index, 1);
    EXPECT_EQ(Manager()->TargetPlanet()->Data().index, 2);
}

// A planet added past the drawn looks (a 17th) loads with a borrowed look, logged as the scene is
// built, instead of a missing mesh.
TEST_F(Planets, APlanetPastTheDrawnLooksBorrowsOneAndSaysSo) {
    // The extra planet goes into a copy of the content, which the boot below is pointed at, so the
    // shipped files stay as they are.
    ContentCopy content;
    nlohmann::json planets = content.Read("planets.json");
    nlohmann::json extra = planets["planets"].back();
    // Indices count from zero, so the list's size is the next free one: 16 planets give index 16,
    // the 17th.
    const int index = static_cast<int>(planets["planets"].size());
    ASSERT_GE(index, render::PlanetMeshes::kCount) << "the shipped planets have their own looks";
    extra["index"] = index;
    extra["planet"] = "planet/" + std::to_string(index);
    extra["iconSprite"] = "icon/planet/" + std::to_string(index);
    // Higher than the planet it was copied from, so the ladder still rises.
    extra["height"] = extra["height"].get<double>() * 1.2;
    planets["planets"].push_back(extra);
    content.Write("planets.json", planets);
    // Written before the boot, when the planets are placed: home is the last shipped planet and
    // the target is the new one.
    store.SetInt("currentPlanet", index - 1);
    store.SetInt("targetPlanet", index);

    // Must exist before the boot, because the warning is logged while the scene is built.
    platform::test::LogCapture log;
    game.Boot({.scene = 1, .frames = 30, .dt = kPlanetsDt, .contentDir = content.dir()});
    eng = &game.engine();
    const Planet* target = nullptr;
    for (const Planet* p : eng->FindObjectsOfType<Planet>())
        if (p->planetIndex == index) target = p;
    ASSERT_NE(target, nullptr) << "the new planet is the target";
    const auto* body = target->transform()->Find("Body");
    ASSERT_NE(body, nullptr);
    const int look = render::PlanetMeshes::LookFor(index);
    EXPECT_NE(look, 0) << "never the home planet's look";
    // The body must share the mesh the library hands out for the borrowed look, not hold one that
    // merely resembles it.
    EXPECT_EQ(body->gameObject()->GetComponent<engine::MeshRenderer>()->mesh,
              render::MeshLibrary::Get("planet/" + std::to_string(look)));
    // Exactly one warning, though the scene has run for 30 frames.
    EXPECT_EQ(log.Count(engine::LogLevel::Warn,
                        "template \"planet/" + std::to_string(index) + "\" has no look"),
              1);
}
