// The flight pointers and the discovery popup on the real level scene: the planet arrow's
// zoom-out, colours and next-planet banner, the launch arrow's pulse, and the popup after a
// landing with its way back to the garage. Frames are stepped at 60 per second with the
// in-memory store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/content/FlightContent.h"
#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/RaiseTrace.h"
#include "game/core/SaveManager.h"
#include "game/core/Strings.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UserLevel.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/flight/ScoreManager.h"
#include "game/planets/IndicatorCanvas.h"
#include "game/planets/LaunchArrowPlacer.h"
#include "game/planets/PlanetIndicator.h"
#include "game/planets/PlanetPopupManager.h"
#include "game/planets/SplineIndicator.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/ModuleDataSO.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using engine::Vec3;
using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;

namespace {

// Fixed step of one sixtieth of a second. StepSeconds divides by it, so times in the tests turn
// into a repeatable number of frames.
constexpr float kIndicatorPopupDt = 1.f / 60;
const std::string kPopup = "UI/Screens/PlanetPopup/Window/";

struct Pointers : ::testing::Test {
    // Must stay above `game`: members are built in declaration order and destroyed in reverse, so
    // the store exists before the harness is handed it and is still there when the harness goes.
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    // Null until Load has run. Step, Find, Arrow and the other helpers go through it unchecked, so
    // a test calls Load first.
    engine::Engine* eng = nullptr;

    // Written before a test can call Load, so the value is already saved when the scene starts.
    void SetUp() override { SaveManager::SetInt(SaveManager::TutorialState, 10); }
    // Boots the game (scene 0 loads the level scene) or loads the level scene alone.
    void Load(bool boot = false) {
        // The 30 frames are half a second of play that has passed by the time Load returns. Tests
        // that check a moment after the load have to add it to their own steps.
        game.Boot({.scene = boot ? 0 : 1, .frames = 30, .dt = kIndicatorPopupDt});
        eng = &game.engine();
        ASSERT_NE(Rocket(), nullptr);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng->Frame(kIndicatorPopupDt);
    }
    // Adding a half rounds to the nearest frame instead of cutting down. 1.2 s is 72 frames; if
    // the float quotient came out just under 72, a plain cast would step only 71.
    void StepSeconds(float s) { Step(static_cast<int>(s / kIndicatorPopupDt + 0.5f)); }
    int Count(const std::string& name) const { return game.Count(name); }
    // Goes through the managers' instance on each call instead of keeping a pointer, so it follows
    // whatever scene is current. It gives null when a manager is missing, which Load checks for.
    RocketController* Rocket() const {
        auto* m = InstanceManager::Managers::instance;
        return m && m->rocketManager ? m->rocketManager->rocketController : nullptr;
    }
    PlanetManager* Planets() const { return InstanceManager::Managers::instance->planetManager; }
    PlanetIndicator* Arrow() const { return eng->FindObjectOfType<PlanetIndicator>(); }
    SplineIndicator* LaunchArrow() const { return eng->FindObjectOfType<SplineIndicator>(true); }
    PlanetPopupManager* Popup() const { return eng->FindObjectOfType<PlanetPopupManager>(); }
    engine::GameObject* Find(const std::string& path) const { return eng->Find(path); }
    std::string TextAt(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go && go->GetComponent<engine::Text>() ? go->GetComponent<engine::Text>()->text
                                                      : "<none>";
    }
    // Presses the centre of the widget's screen rectangle and releases at the same point. The
    // press and the release get a frame each, so the engine sees the pointer go down and then up.
    void Tap(const std::string& path) {
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        const engine::Vec2 p = go->GetComponent<engine::RectTransform>()->ScreenRect().center();
        eng->input.Feed(true, p);
        Step();
        eng->input.Feed(false, p);
        Step();
    }
    // Keeps the target one ahead of the current planet: SetPlanets(1) saves 1 and 2. The tests
    // call it before Load, so that the scene starts with these values.
    void SetPlanets(int current) {
        SaveManager::SetInt(SaveManager::currentPlanet, current);
        SaveManager::SetInt(SaveManager::targetPlanet, current + 1);
    }
};

}  // namespace

// ---- planet arrow ---------------------------------------------------------------------------

TEST_F(Pointers, ZoomOutIsRaisedOnceWhenTheRocketComesWithinTheTriggerRadius) {
    Load();
    PlanetIndicator* arrow = Arrow();
    ASSERT_NE(arrow, nullptr);
    // The planet is placed below at fractions of this radius. With a radius of zero both spots
    // would fall on the rocket and the test would prove nothing.
    EXPECT_GT(arrow->TriggerRadius(), 0);
    Step(5);
    // The scene must start with the planet out of reach, or the single raise counted below could
    // have come from the load and not from the move.
    EXPECT_EQ(Count("OnPlanetZoomOut"), 0);
    // The planet is brought just inside the radius of the rocket, then kept there.
    engine::Transform* parent = Planets()->targetPlanetParent;
    const Vec3 rocket = Rocket()->transform()->position();
    parent->SetPosition(rocket + Vec3(arrow->TriggerRadius() * 0.9f, 0, 0));
    Step();
    EXPECT_EQ(Count("OnPlanetZoomOut"), 1);
    // Closer still, and held for half a second: the count staying at 1 shows that the event
    // belongs to the crossing and is not raised again on frames spent inside the radius.
    parent->SetPosition(rocket + Vec3(arrow->TriggerRadius() * 0.5f, 0, 0));
    Step(30);
    EXPECT_EQ(Count("OnPlanetZoomOut"), 1);
    // The label shows five times the whole distance.
    EXPECT_EQ(TextAt("UI/Screens/Ingame/Indicators/PlanetArrow/PlanetIndicator/Distance"),
              std::to_string(static_cast<int>(arrow->distance) * 5) + "m");
}

TEST_F(Pointers, OnThePadTheArrowIsGreenUpToATiltOfFour) {
    Load();
    PlanetIndicator* arrow = Arrow();
    ASSERT_NE(arrow, nullptr);
    // The cases sit on both sides of the limit, 4 and 5, with either sign, so a changed comparison
    // or a lost absolute value fails here.
    const struct {
        int tilt;
        bool green;
    } cases[] = {{0, true}, {4, true}, {-4, true}, {5, false}, {-5, false}, {12, false}};
    for (const auto& c : cases) {
        // The field is set directly and no angle event is raised, so the arrow has to pick the
        // tilt up from the rocket while the frames run.
        Rocket()->angle = c.tilt;
        Step(2);
        const engine::Color want = c.green ? PlanetIndicator::kGreen : PlanetIndicator::kRed;
        EXPECT_EQ(arrow->indicatorImage->color, want) << "tilt " << c.tilt;
    }
    // Once the landing has started the arrow stays green whatever the tilt.
    EventManager::OnRocketStartLanding.Raise(nullptr, Rocket());
    // The same tilt of 12 was red in the last case above, so green here can only come from the
    // landing having started.
    Rocket()->angle = 12;
    Step(2);
    EXPECT_EQ(arrow->indicatorImage->color, PlanetIndicator::kGreen);
}

TEST_F(Pointers, NextPlanetBannerShowsOncePerPlanetFromOneToFour) {
    // 0 and 5 lie just outside the range that shows a banner. Planet 1 is the odd one: it gets the
    // text but not the animated state, so the two are expected separately.
    const struct {
        int current;
        bool shown;
        bool animated;
    } cases[] = {
        {0, false, false}, {1, true, false}, {2, true, true}, {4, true, true}, {5, false, false}};
    const std::string banner = "UI/Screens/Ingame/Indicators/PlanetArrow/NextPlanet";
    for (const auto& c : cases) {
        SCOPED_TRACE("current planet " + std::to_string(c.current));
        // The planets are saved before the load. The cases share one fixture, and each uses a
        // different current planet, so a flag saved by an earlier case does not silence a later
        // one.
        SetPlanets(c.current);
        Load();
        StepSeconds(1.2f);  // 1.7 s after the load
        EXPECT_EQ(TextAt(banner), "") << "not before 2 s";
        // Half a second more makes 2.2 s since the load, just past the 2 s mark.
        StepSeconds(0.5f);
        const std::string want =
            c.shown ? "下个星球 \n" + Strings::Get(Planets()->Data(c.current + 1).name)
                    : std::string();
        EXPECT_EQ(TextAt(banner), want);
        auto* animator =
            Find("UI/Screens/Ingame/Indicators/PlanetArrow")->GetComponent<engine::Animator>();
        EXPECT_EQ(animator->currentState() == "PlanetIndicatorActive", c.animated);
        // The planet's number ends the key, so planets are remembered separately. The flag must
        // exist exactly when the banner was shown; planets 0 and 5 leave none.
        EXPECT_EQ(SaveManager::HasKey(SaveManager::is_first_landed_to_planet_ + c.current),
                  c.shown);
        // The next load of the same planet shows nothing.
        eng->LoadScene(1);
        // Well past the 2 s at which the first load showed its banner, so an empty text now means
        // it was held back and is not merely late.
        StepSeconds(3);
        EXPECT_EQ(TextAt(banner), "");
        // The animator is looked up again because the earlier pointer came from the scene before
        // the reload.
        EXPECT_NE(
            animator =
                Find("UI/Screens/Ingame/Indicators/PlanetArrow")->GetComponent<engine::Animator>(),
            nullptr);
        EXPECT_NE(animator->currentState(), "PlanetIndicatorActive");
    }
}

// ---- pointer canvas -------------------------------------------------------------------------

TEST_F(Pointers, PointerCanvasHidesForPopupsAndFadesForDrags) {
    Load();
    auto* canvas = eng->FindObjectOfType<IndicatorCanvas>();
    ASSERT_NE(canvas, nullptr);
    // No frame is stepped between the raise and the check: a popup hides the pointers at once,
    // inside the event's handler.
    EventManager::OnAnyPopupOpened.Raise(true);
    EXPECT_EQ(canvas->canvasGroup->alpha, 0);
    EventManager::OnAnyPopupOpened.Raise(false);
    EXPECT_EQ(canvas->canvasGroup->alpha, 1);
    EventManager::OnVisibilityIndicatorCanvasGroup.Raise(false);
    // Six frames in, the alpha must be strictly between the ends, which tells a fade from a
    // switch. The next 0.3 s bring the total to 0.4 s, by which time it has to be finished.
    StepSeconds(0.1f);
    EXPECT_GT(canvas->canvasGroup->alpha, 0);
    EXPECT_LT(canvas->canvasGroup->alpha, 1);
    StepSeconds(0.3f);
    EXPECT_EQ(canvas->canvasGroup->alpha, 0);
    EventManager::OnVisibilityIndicatorCanvasGroup.Raise(true);
    StepSeconds(0.4f);
    EXPECT_EQ(canvas->canvasGroup->alpha, 1);
    // Already fully visible: a second "visible" does not flash it through zero.
    EventManager::OnVisibilityIndicatorCanvasGroup.Raise(true);
    Step();
    EXPECT_EQ(canvas->canvasGroup->alpha, 1);
    // Game states and landing switch the canvas component itself and leave the alpha alone, so
    // from here on `enabled` is checked. These changes also take effect without a frame.
    EventManager::OnGameStateChanged.Raise(GameState::Success);
    EXPECT_FALSE(canvas->canvas->enabled());
    EventManager::OnGameStateChanged.Raise(GameState::Ingame);
    EXPECT_TRUE(canvas->canvas->enabled());
    EventManager::OnRocketLandedPlanet.Raise(Rocket(), 1);
    EXPECT_FALSE(canvas->canvas->enabled());
}

// ---- launch arrow ---------------------------------------------------------------------------

TEST_F(Pointers, ASecondAngleChangeReshapesTheArrowButStartsNoSecondPulse) {
    Load();
    SplineIndicator* arrow = LaunchArrow();
    ASSERT_NE(arrow, nullptr);
    StepSeconds(3);  // the pulse of the scene's first tilt has run out
    ASSERT_FALSE(arrow->isPulseStarted);

    auto* mesh = arrow->splineMesh;
    // Counts the times the clip end of channel A goes from zero to above it. `lit` holds the
    // previous frame's answer, so a sweep lasting many frames counts once.
    int sweeps = 0;
    bool lit = false;
    bool sawOrange[5] = {};
    // Has to run after every single Step: a sweep that ended and began again between two samples
    // would be counted as one. The highlight flags only ever turn on, so a slot passes if it was
    // lit in at least one sampled frame.
    auto watch = [&] {
        const bool now = mesh->GetClipEnd(SplineIndicator::kPulseChannelA) > 0;
        if (now && !lit) ++sweeps;
        lit = now;
        for (int i = 0; i < 5; ++i)
            sawOrange[i] |= arrow->mr->material(i)->color() == SplineIndicator::kHighlight;
    };
    // The third argument is the angle that shapes the arrow; the second raise passes -8 there, and
    // the tip is later compared with ArcPoint(-8).
    EventManager::OnRocketAngleChanged.Raise(4, 0, 8);
    EXPECT_TRUE(arrow->isPulseStarted);
    for (int i = 0; i < 12; ++i) Step(), watch();
    // Taken 12 frames, or 0.2 s, into the sweep. It must be above zero, or the comparison after
    // the second raise could not tell a continued sweep from a restarted one.
    const float midway = mesh->GetClipEnd(SplineIndicator::kPulseChannelA);
    EXPECT_GT(midway, 0);
    EventManager::OnRocketAngleChanged.Raise(0, 4, -8);
    Step(), watch();
    EXPECT_GE(mesh->GetClipEnd(SplineIndicator::kPulseChannelA), midway) << "no restart from 0";
    // Three seconds, enough for the running pulse to end and for a wrongly started second one to
    // show up in the count.
    for (int i = 0; i < 180; ++i) Step(), watch();
    // One pulse is two sweeps. A second pulse set off by the second angle change would push the
    // count higher.
    EXPECT_EQ(sweeps, 2);
    EXPECT_FALSE(arrow->isPulseStarted);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sawOrange[i]) << "slot " << i;
    // The tip stands at the arc point of the second angle.
    const Vec3 tip = arrow->spline->GetPointPosition(3, engine::Space::World);
    const Vec3 want = arrow->ArcPoint(-8);
    EXPECT_NEAR(tip.x, want.x, 1e-3);
    EXPECT_NEAR(tip.y, want.y, 1e-3);
    // Submesh 4 is the arrow's head; it must still have triangles after the reshape.
    EXPECT_GT(mesh->TriangleCount(4), 0);

    // Lift-off hides the whole object within the event, with no frame needed.
    EventManager::OnLiftOff.Raise();
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
}

// On the pad, seen from the garage camera at phone size: the arrow is a ribbon turned to the
// camera, symmetric about its curve, with its head's point on the tip; it stands behind the
// rocket (so it never covers the nose), starts above the nose and ends inside the screen.
TEST_F(Pointers, LaunchArrowFacesTheCameraAboveTheNoseWithItsHeadOnTheTip) {
    // The first nose cone, and one of a high level that stands much taller.
    for (int shield : {1, 16}) {
        // Both values are saved before Load so that the rocket is built with them. Only the heat
        // shield differs between the two passes.
        SaveManager::SetInt(SaveKey("HeatShield"), shield);
        SaveManager::SetInt(SaveManager::MergeLevel, 16);
        Load();
        // Viewport positions depend on the screen's shape, so the size is fixed before the arrow
        // is shaped and measured. The frames stepped below let the camera and arrow take it in.
        eng->input.SetScreenSize(390, 844);
        SplineIndicator* arrow = LaunchArrow();
        ASSERT_NE(arrow, nullptr);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        for (int angle : {0, 12, -30, 46}) {
            SCOPED_TRACE("heat shield " + std::to_string(shield) + ", angle " +
                         std::to_string(angle));
            EventManager::OnRocketAngleChanged.Raise(0, 0, angle);
            StepSeconds(1.5f);  // the reshape and both pulse sweeps are over
            const auto& mesh = *arrow->splineMesh->mesh();
            // The mesh keeps its vertices in the arrow's own space; the checks against the camera,
            // rocket and spline need them in world space.
            const engine::Mat4 model = arrow->transform()->localToWorldMatrix();
            auto world = [&](uint32_t i) {
                return Vec3(model * engine::Vec4(mesh.vertices[i], 1));
            };
            const Vec3 eye = cam->transform()->position();
            const Vec3 tip = arrow->spline->GetPointPosition(3, engine::Space::World);
            // Starts from the body's box and takes in the two opposite corners of the nose cone's,
            // which gives the box around both. Its far side is what the arrow has to stand behind.
            engine::Bounds rocket =
                Find("Rocket/Body")->GetComponent<engine::MeshRenderer>()->bounds();
            const engine::Bounds noseCone =
                Find("Rocket/HeatShield")->GetComponentInChildren<engine::MeshRenderer>()->bounds();
            rocket.Encapsulate(noseCone.min());
            rocket.Encapsulate(noseCone.max());
            // Both start far above any real reading, so the first vertex measured replaces them.
            float lowest = 1e9f, tipGap = 1e9f;
            std::vector<uint32_t> body;
            for (int sub = 0; sub < 5; ++sub) {
                const engine::SubMesh sm = mesh.GetSubMesh(sub);
                // An empty segment would skip the loop below and pass its checks without testing
                // anything.
                ASSERT_GT(sm.indexCount, 0u) << "segment " << sub;
                for (uint32_t k = sm.indexStart; k < sm.indexStart + sm.indexCount; ++k) {
                    // Indices are gathered as the triangles list them, so shared vertices appear
                    // more than once. That costs time but does not change a minimum or a maximum.
                    body.push_back(mesh.indices[k]);
                    const Vec3 v = world(mesh.indices[k]);
                    EXPECT_GT(v.z, rocket.max().z) << "in front of the rocket";
                    // Viewport coordinates run from 0 to 1 across the screen. The sides and top
                    // are checked here with a small margin; the lower end is compared with the
                    // nose further down.
                    const Vec3 screen = cam->WorldToViewportPoint(v);
                    EXPECT_GT(screen.x, 0.02f);
                    EXPECT_LT(screen.x, 0.98f);
                    EXPECT_LT(screen.y, 0.99f) << "above the top edge";
                    lowest = std::min(lowest, screen.y);
                    if (sub == 4) tipGap = std::min(tipGap, glm::length(v - tip));
                }
            }
            const Vec3 nose = cam->WorldToViewportPoint(
                Vec3(noseCone.center.x, noseCone.max().y, noseCone.center.z));
            // The foot just above the nose; a nose too tall for the arrow's least height covers it.
            const auto* placer = arrow->GetComponent<LaunchArrowPlacer>();
            ASSERT_NE(placer, nullptr);
            // The lower of two heights wins. Say the tip is at 0.95 and the least height is 0.15,
            // so the foot may be at most 0.80. With a gap of 0.02, a nose at 0.70 puts the foot at
            // 0.72; a nose at 0.85 would ask for 0.87, so the foot stays at 0.80, behind the nose.
            const float foot =
                std::min(nose.y + placer->footGap, placer->tipViewport - placer->minHeight);
            EXPECT_GT(lowest, foot - 0.015f);
            EXPECT_LT(tipGap, 0.05f) << "the head's point is not on the tip";
            // Only the upright arrow is held to the tip height, since a tilt moves the tip along
            // its arc.
            if (angle == 0) {
                EXPECT_NEAR(cam->WorldToViewportPoint(tip).y, placer->tipViewport, 0.01f)
                    << "the tip under the top edge";
                EXPECT_GT(nose.y, 0.7f) << "the nose is in the upper part of the screen";
            }
            // The ribbon's width stands square to the line of sight (it shows its whole width,
            // never an edge) and is centred on the curve: along the shaft as wide to the left as to
            // the right.
            std::vector<float> ts;
            std::vector<Vec3> curve;
            // The loop includes 400, giving 401 samples with both ends of the curve among them.
            // `ts` and `curve` are filled together, so one index serves both.
            for (int i = 0; i <= 400; ++i) {
                ts.push_back(static_cast<float>(i) / 400.f);
                curve.push_back(arrow->spline->Evaluate(ts.back(), engine::Space::World));
            }
            float left = 0, right = 0;
            for (uint32_t i : body) {
                const Vec3 v = world(i);
                // The nearest sample stands in for the nearest point of the curve, found by trying
                // them all. Fewer samples would leave a larger error along the curve in `d`.
                size_t best = 0;
                for (size_t k = 1; k < curve.size(); ++k)
                    if (glm::length(v - curve[k]) < glm::length(v - curve[best])) best = k;
                const Vec3 d = v - curve[best];
                const Vec3 sight = glm::normalize(curve[best] - eye);
                const Vec3 along = arrow->spline->EvaluateTangent(ts[best], engine::Space::World);
                // The part of the offset that points along the line of sight, which is near zero
                // for a ribbon facing the camera. An edge 0.4 from the curve on a ribbon turned by
                // 10 degrees would give about 0.07 and fail. It stands before the skip below, so
                // it covers the foot and head too.
                ASSERT_LT(std::abs(glm::dot(d, sight)), 0.02f) << "t " << ts[best];
                // The symmetry check keeps to the shaft, leaving out the foot and the upper
                // stretch towards the head.
                if (ts[best] < 0.05f || ts[best] > 0.6f) continue;
                // The cross product points sideways, square to both the sight line and the curve,
                // so `across` is negative on one side and positive on the other. It is normalized
                // because its length shrinks when the two directions are not at right angles.
                const float across = glm::dot(d, glm::normalize(glm::cross(sight, along)));
                left = std::min(left, across);
                right = std::max(right, across);
            }
            // Without a least width, a ribbon collapsed onto its curve would have 0 on both sides
            // and pass as symmetric.
            EXPECT_GT(right, 0.3f);
            EXPECT_NEAR(-left, right, 0.03f);
        }
    }
}

// ---- discovery popup ------------------------------------------------------------------------

namespace {

// The popup as it opens after the first landing: planet 1 reached, the flight's score and the
// doubled earnings in place.
struct Discovery : Pointers {
    // The flight's plain earnings, 300 for the level plus 20 bonus. It is set by hand in
    // OpenAfterLanding and must change along with those two values.
    int64_t earned = 0;
    void OpenAfterLanding() {
        SetPlanets(1);
        Load(/*boot=*/true);
        // Score and currencies are put in place before the discovery event, so the popup opens
        // with them already there.
        InstanceManager::Managers::instance->scoreManager->score = 640;
        InstanceManager::Managers::instance->scoreManager->SetMetres(640);
        auto* cm = CurrencyManager::Instance;
        cm->currencyForLevel->SetValue(300);
        cm->bonusForLevel->SetValue(20);
        cm->diamondForLevel->SetValue(4);
        earned = 320;
        EventManager::OnNewPlanetDiscovered.Raise(1);
        // 192 frames. Tests that tap a button right after this helper rely on the wait being long
        // enough.
        StepSeconds(3.2f);  // count-up over, the no-thanks button shown
    }
    int64_t Money() const { return CurrencyManager::Instance->totalCurrency->Value(); }
};

}  // namespace

TEST_F(Discovery, PopupShowsThePlanetItsPartLevelsAndTheScore) {
    // Read before the popup opens, because the opening itself grants the experience checked at the
    // end.
    const int64_t xpBefore = UserLevel::GetExperience();
    OpenAfterLanding();
    PlanetPopupManager* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->planetIndex(), 1);
    EXPECT_EQ(popup->popup->localScale().x, 1);
    const PlanetData& planet = Planets()->Data(1);
    EXPECT_EQ(TextAt(kPopup + "Card/Name"), Strings::Get(planet.name) + "发现新星球");
    EXPECT_EQ(popup->planetIcon->sprite, planet.iconSprite);
    // The saved planet is 1 and its three parts are all announced at level 3; the booster's
    // picture path below ends in the same number.
    for (const char* kind : {"Booster", "FuelTank", "HeatShield"})
        EXPECT_EQ(TextAt(kPopup + "Card/Levels/" + kind + "/Level"), "等级 3") << kind;
    EXPECT_EQ(popup->boosterImage->sprite, "icon/booster/3");
    EXPECT_EQ(TextAt(kPopup + "Card/Score"), "<size= 60%><color=green>成绩</color></size>\n640m");
    EXPECT_FLOAT_EQ(popup->xpSlider->value(), 1);
    EXPECT_EQ(TextAt(kPopup + "Card/Rewards/Bonus"), "320");
    EXPECT_EQ(TextAt(kPopup + "Card/Rewards/Diamonds"), "4");
    // 64 is a tenth of the 640 scored. The check is a lower bound, so experience gained from
    // elsewhere during the flight does not break it.
    EXPECT_GE(UserLevel::GetExperience(), xpBefore + 64);
}

TEST_F(Discovery, RefusedVideoThenNoThanksReturnsToTheGarageOnce) {
    OpenAfterLanding();
    // Read after the popup has opened, when the plain earnings are already in the total. Declining
    // must therefore leave this number as it is.
    const int64_t before = Money();
    Tap(kPopup + "Arc/ClaimButton");
    Step(5);
    EXPECT_EQ(Count("OnLevelRetried"), 0) << "a refused video keeps the popup open";
    EXPECT_EQ(Find(kPopup + "Arc/ClaimButton")->GetComponent<engine::Animator>()->lastTrigger(),
              "NotReady");
    Tap(kPopup + "Arc/NoThanksButton");
    StepSeconds(0.5f);
    EXPECT_EQ(Count("OnLevelRetried"), 1);
    EXPECT_EQ(Money(), before) << "declining pays the plain amount, already credited";
    // The extra second lets the level load again. Popup() is then called afresh, as the popup
    // tapped above belonged to the scene before.
    StepSeconds(1);
    EXPECT_EQ(GameAssets::Instance().gameState.state, GameState::Ingame);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(Popup()->isOpen()) << "the reloaded scene starts with the popup closed";
}

TEST_F(Discovery, ClaimMultipliesTheEarningsOnceAndReloads) {
    OpenAfterLanding();
    const int64_t before = Money();
    Popup()->Claim(3);
    // The second call stands for a repeated claim and must pay nothing and start no second reload.
    Popup()->Claim(3);
    // One share was credited before the claim, so tripling adds two more: 2 * 320 = 640. If both
    // claims paid, the total would rise by 1280.
    EXPECT_EQ(Money(), before + 2 * earned);
    StepSeconds(0.5f);
    EXPECT_EQ(Count("OnLevelRetried"), 1);
    StepSeconds(1);
    EXPECT_EQ(GameAssets::Instance().gameState.state, GameState::Ingame);
}

TEST(PlanetPopup, MissingPartKindShowsLevelOne) {
    PlanetData p;
    // Only the booster is listed. The other two kinds have no entry and must fall back to level 1.
    p.componentMaxLevels = {{ComponentType::Booster, 5}};
    EXPECT_EQ(PlanetPopupManager::AnnouncedLevel(p, ComponentType::Booster), 5);
    EXPECT_EQ(PlanetPopupManager::AnnouncedLevel(p, ComponentType::FuelTank), 1);
    EXPECT_EQ(PlanetPopupManager::AnnouncedLevel(p, ComponentType::HeatShield), 1);
}

TEST(PlanetPopup, EveryPlanetAnnouncesAllThreePartKinds) {
    // The shared part tables are set first, because the upper limit below is read from them.
    ModuleDataSO::SetShared(ModuleDataLoader::LoadDefault());
    const PlanetsData planets = FlightContent::LoadPlanets(ORBIT_CONTENT_DIR);
    // Stops the test if the content is missing or nearly empty, since the loop would then check
    // little or nothing.
    ASSERT_GT(planets.Count(), 1);
    for (const PlanetData& p : planets.data)
        for (ComponentType t :
             {ComponentType::Booster, ComponentType::FuelTank, ComponentType::HeatShield}) {
            // Reset for each kind, so a failed lookup cannot pass with the level left by the one
            // before.
            int level = 0;
            EXPECT_TRUE(p.TryGetComponentMaxLevel(t, level)) << p.name;
            EXPECT_GE(level, 1);
            // Levels count from 1, so the highest allowed equals the number of booster entries.
            // That one table is the limit for all three kinds.
            EXPECT_LE(level, static_cast<int>(ModuleDataSO::Shared().boosterData.size())) << p.name;
        }
}
