// The result screens and the reward arc on the real level scene, driven by real touches; the
// ads facade refuses every video, so the arc's refusal path and the plain claim are what a
// player meets today.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/RaiseTrace.h"
#include "game/core/SaveManager.h"
#include "game/economy/ClaimArcController.h"
#include "game/economy/CurrencyManager.h"
#include "game/flight/ScoreManager.h"
#include "game/flow/FailUI.h"
#include "game/flow/IngameUI.h"
#include "game/flow/SuccessUI.h"
#include "tests/support/GameRun.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;
using Orrinth::Scripts::UIRoots::SuccessUI;

namespace {

// Boots the game on an in-memory store and notes the name of every event raised from then on, so a
// test can drive a screen by touch or by a raise and check which events followed. The helpers look
// objects up by path on every call, which matters because returning to the garage rebuilds the
// scene and leaves older pointers stale.
struct Screens : GameRun {
    std::vector<std::string> raised;

    void SetUp() override {
        // A player past the tutorial, so no prompt stands between the touch and the screens.
        GameAppOptions o;
        o.memoryStore = true;
        Start(std::move(o), 0);
        // Installed after Start, so raises during the boot itself are not in the list, while those
        // of the ten frames below are. The lambda holds this fixture, so it has to be removed
        // before the fixture goes.
        Orrinth::Core::SetRaiseObserver(
            [this](std::string_view n, const std::string&) { raised.emplace_back(n); });
        Step(10);
    }
    void TearDown() override {
        // Removed before the game is torn down, so raises during the teardown no longer reach the
        // list.
        Orrinth::Core::SetRaiseObserver({});
        GameRun::TearDown();
    }
    // Counts exact names over the whole test; the list is not cleared between steps, so expected
    // counts are totals since SetUp.
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(raised.begin(), raised.end(), name));
    }
    // A missing path records a failure but does not stop the test: the caller still gets null.
    engine::GameObject* Get(const std::string& path) const {
        engine::GameObject* go = eng->Find("UI/Screens/" + path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* go = Get(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The placeholder turns a missing label into a readable mismatch instead of a null
    // dereference.
    std::string TextOf(const std::string& path) const {
        auto* t = Get<engine::Text>(path);
        return t ? t->text : "<none>";
    }
    // A finger down and up on the middle of the widget.
    void Tap(const std::string& path) { GameRun::Tap("UI/Screens/" + path); }
    // Reads the canvas's enabled flag, not the object's active state: a hidden screen stays in the
    // scene and can still be found.
    bool Shown(const std::string& screen) const {
        return eng->Find("UI/Screens/" + screen)->GetComponent<engine::Canvas>()->enabled();
    }
    // The flight ends with `score` points, the rocket at a height shown as the same metres.
    void Succeed(int score) {
        // Score and metres are both in place before the raise, whose handlers credit the flight
        // before it returns; tests read the new balance straight afterwards.
        InstanceManager::Managers::instance->scoreManager->score = score;
        InstanceManager::Managers::instance->scoreManager->SetMetres(score);
        EventManager::OnGameSucceeded.Raise();
    }
    int64_t Money() const { return GameAssets::Instance().Long("totalCurrency").Value(); }
    // A reference to the live value, so a test copies Value() before any step that may change or
    // clear it.
    LongValue& Earned() const { return GameAssets::Instance().Long("currencyForLevel"); }
    LongValue& Bonus() const { return GameAssets::Instance().Long("bonusForLevel"); }
    float NoThanksDelay() const {
        return GameAssets::Instance().RemoteFloat("remoteNoThanksDelay").value();
    }
};

}  // namespace

TEST_F(Screens, EachScreenShowsExactlyInItsState) {
    const char* names[] = {"Pregame", "Ingame", "Success", "Fail"};
    // Checks all four canvases each time, so a screen left open by the last transition fails as
    // surely as one that did not open.
    auto only = [&](const char* visible) {
        for (const char* n : names) EXPECT_EQ(Shown(n), std::string(n) == visible) << n;
    };
    only("Ingame");  // the in-game screen started the game after loading
    Succeed(300);
    only("Success");
    EventManager::OnGameStateChanged.Raise(GameState::Pregame);
    only("Pregame");
    EventManager::OnGameFailed.Raise();
    only("Fail");
    EventManager::OnLevelRetried.Raise();
    only("Ingame");
}

TEST_F(Screens, SuccessCountsUpThenPlainClaimCreditsAndReturnsToTheGarage) {
    // Read before Succeed, because the raise itself already adds the earnings and the bonus.
    const int64_t before = Money();
    Succeed(420);
    const int64_t earned = Earned().Value();
    const int64_t bonus = Bonus().Value();
    ASSERT_GT(earned, 0);
    EXPECT_EQ(Money(), before + earned + bonus) << "success credits the flight and its bonus";
    EXPECT_EQ(TextOf("Success/CompletePanel/Score"), "0m");
    EXPECT_EQ(TextOf("Success/CompletePanel/ScoreLabel"), "成绩");
    EXPECT_EQ(Get("Success/CompletePanel")->transform()->localScale().x, 0.f);
    // Long enough for the panels to grow, the counts to finish and the no-thanks button to appear.
    StepSeconds(2.5f);
    EXPECT_EQ(TextOf("Success/CompletePanel/Score"), "420m");
    EXPECT_EQ(TextOf("Success/CompletePanel/Earnings/Amount"),
              CurrencyManager::GetLetteredCurrency(earned))
        << "no high score: the money shown leaves the bonus out";
    EXPECT_EQ(Get("Success/CompletePanel")->transform()->localScale().x, 1.f);
    EXPECT_EQ(Get("Success/Arc")->transform()->localScale().x, 1.f);
    // The balance already holds the bonus, though the amount above leaves it out. The three
    // leading spaces are part of the label's text.
    EXPECT_EQ(TextOf("Success/Balance"), "   " + CurrencyManager::GetLetteredCurrency(Money()));

    // Fatal on purpose: the tap below means nothing while the button is hidden.
    ASSERT_TRUE(Get("Success/Arc/NoThanksButton")->activeSelf()) << "shown after its delay";
    Tap("Success/Arc/NoThanksButton");
    StepSeconds(0.5f);
    EXPECT_EQ(Count("OnLevelRetried"), 1);
    EXPECT_EQ(Money(), before + earned + bonus) << "the plain claim adds nothing more";
    EXPECT_EQ(GameAssets::Instance().gameState.state, GameState::Ingame);
    Step(3);
    EXPECT_TRUE(Shown("Ingame"));
    EXPECT_EQ(Money(), before + earned + bonus) << "the money survives the reload";
    // The default of 0 makes a key that was never written fail the check.
    EXPECT_GT(SaveManager::GetLong(SaveManager::UserExp, 0), 0) << "experience from the flight";
}

TEST_F(Screens, MultipliedClaimPaysTheMultiplierThenLeaves) {
    // Comes before the success so that the screen opens as a new best, with its own label and the
    // bonus in the amount.
    EventManager::OnHighScoreBeat.Raise();
    Succeed(500);
    const int64_t a = Earned().Value() + Bonus().Value();
    const int64_t credited = Money();
    // The reference follows the live value to the end of the test, while diamondsEarned keeps the
    // figure from before the claim.
    LongValue& diamonds = GameAssets::Instance().Long("diamondForLevel");
    const int64_t diamondsEarned = diamonds.Value();
    EXPECT_EQ(TextOf("Success/CompletePanel/ScoreLabel"), "最好成绩");
    StepSeconds(1.3f);
    EXPECT_EQ(TextOf("Success/CompletePanel/Earnings/Amount"),
              CurrencyManager::GetLetteredCurrency(a))
        << "a high score shows the bonus with the money";
    // The diamond count-up began at 1.2 s: the label counts, the flight's amount stays whole.
    ASSERT_GT(diamondsEarned, 0);
    EXPECT_NE(TextOf("Success/CompletePanel/Diamonds/Amount"),
              CurrencyManager::GetLetteredCurrency(diamondsEarned))
        << "the label is still counting";
    EXPECT_EQ(diamonds.Value(), diamondsEarned) << "the count-up only shows the amount";
    const int64_t diamondBalance = GameAssets::Instance().Long("totalDiamond").Value();
    const float remote = GameAssets::Instance().RemoteFloat("remoteDiamondMultiplier").value();
    // Called directly because a tap would ask for a video and be refused, so the multiplied claim
    // could not be reached by touch here.
    Get<SuccessUI>("Success")->ClaimButton(3);
    // Success has already paid the amount once, so a claim at 3 adds only the other two shares:
    // with a = 120 the flight is worth 360, 120 is in the balance and 240 is added.
    EXPECT_EQ(Money(), credited + 2 * a);
    // Diamonds follow the same two extra shares, scaled by the remote factor and rounded to the
    // nearest whole, halves to even in the default rounding mode: 5 diamonds at a factor of 0.25
    // give 10 * 0.25 = 2.5, so 2 are added.
    EXPECT_EQ(GameAssets::Instance().Long("totalDiamond").Value(),
              diamondBalance + static_cast<int64_t>(
                                   std::nearbyint(remote * static_cast<float>(2 * diamondsEarned))))
        << "a claim during the count-up multiplies the whole amount";
    EXPECT_EQ(Count("OnLevelRetried"), 0) << "the panels close first";
    StepSeconds(0.4f);
    EXPECT_EQ(Count("OnLevelRetried"), 1);
    Step(3);
    EXPECT_EQ(diamonds.Value(), 0) << "a stopped count-up leaves the cleared amount alone";
}

TEST_F(Screens, RefusedVideoPlaysNotReadyKeepsSwingingAndNoThanksWaitsForItsDelay) {
    Succeed(300);
    auto* arc = Get<ClaimArcController>("Success/Arc");
    auto* claim = Get<engine::Button>("Success/ClaimButton");
    engine::GameObject* noThanks = Get("Success/Arc/NoThanksButton");
    ASSERT_GT(NoThanksDelay(), 0.5f);
    EXPECT_FALSE(noThanks->activeSelf());
    StepSeconds(0.5f);  // the panels have grown

    const float angleBefore = arc->angle();
    Tap("Success/ClaimButton");
    EXPECT_EQ(Get<engine::Animator>("Success/ClaimButton")->lastTrigger(), "NotReady");
    EXPECT_FALSE(claim->interactable());
    EXPECT_FALSE(arc->isStopped());
    StepSeconds(0.2f);
    EXPECT_NE(arc->angle(), angleBefore) << "the needle keeps swinging";
    // This check and the next fall about 1.2 s and 1.7 s after the refusal, on either side of the
    // 1.5 s lock.
    StepSeconds(1.0f);
    EXPECT_FALSE(claim->interactable());
    StepSeconds(0.5f);
    EXPECT_TRUE(claim->interactable()) << "a refused claim may be tried again after 1.5 s";
    EXPECT_EQ(Count("OnLevelRetried"), 0);

    // Real time since Begin is now about 2.3 s; the button comes at the remote delay.
    EXPECT_EQ(noThanks->activeSelf(), NoThanksDelay() < 2.2f);
    // Carries the total just past the delay whatever its configured value: at 3 s this steps 1.0
    // s, from about 2.3 s to about 3.3 s.
    StepSeconds(NoThanksDelay() - 2.2f + 0.2f);
    EXPECT_TRUE(noThanks->activeSelf());
}

TEST_F(Screens, FailHeaderSlidesInAndRetryLeavesWithTheScreenReset) {
    auto* header = Get<engine::RectTransform>("Fail/Header");
    engine::Transform* retry = Get("Fail/RetryButton")->transform();
    EXPECT_EQ(retry->localScale().x, 0.f);
    // Before any failure the header waits far off to the left and the retry button has no size;
    // leaving the screen must restore exactly this.
    EXPECT_EQ(header->anchoredPosition(), engine::Vec2(-2500, -788));
    EventManager::OnGameFailed.Raise();
    StepSeconds(0.5f);
    EXPECT_EQ(header->anchoredPosition(), engine::Vec2(0, -481));
    EXPECT_EQ(header->transform()->localScale().x, 1.f);
    EXPECT_EQ(retry->localScale().x, 1.f);
    Tap("Fail/RetryButton");
    EXPECT_EQ(Count("OnLevelRetried"), 0) << "the header slides out first";
    // Frame by frame: the level reloads at the start of the frame after the raise.
    for (int i = 0; i < 30 && Count("OnLevelRetried") == 0; ++i) Step();
    ASSERT_EQ(Count("OnLevelRetried"), 1);
    // The reload waits for the next frame, so header and retry still belong to the old scene here.
    // They must not be read after the steps below.
    EXPECT_EQ(header->anchoredPosition(), engine::Vec2(-2500, -788));
    EXPECT_EQ(header->transform()->localScale().x, 0.f);
    EXPECT_EQ(retry->localScale().x, 0.f);
    Step(2);
    EXPECT_TRUE(Shown("Ingame"));
}

TEST(ClaimArc, ZonesByNeedleAngle) {
    // The limits belong to the higher multiplier: 7.7 gives 4 and 7.71 gives 3, 23 gives 3 and
    // 23.01 gives 2. The sign changes only the image, as 10 lights image 3 and -10 image 2; the
    // centre has the single image 4.
    const struct {
        float angle;
        int multiplier, image;
    } cases[] = {{0, 4, 4},      {7.7f, 4, 4},    {-7.7f, 4, 4}, {7.71f, 3, 3},
                 {10, 3, 3},     {-10, 3, 2},     {23, 3, 3},    {-23, 3, 2},
                 {23.01f, 2, 1}, {-23.01f, 2, 0}, {38, 2, 1},    {-38, 2, 0}};
    for (const auto& c : cases) {
        // Both start at values no case expects, so an output left unset fails.
        int m = 0, image = -1;
        ClaimArcController::ZoneFor(c.angle, m, image);
        EXPECT_EQ(m, c.multiplier) << c.angle;
        EXPECT_EQ(image, c.image) << c.angle;
    }
}

TEST_F(Screens, ArcTextChangesOnlyWhenTheHighlightedZoneChanges) {
    // A fresh arc, held still, on its own object.
    engine::GameObject* go = engine::NewObject("TestArc");
    // Kept inactive while it is wired, so the arc first goes live with its label, images and pivot
    // in place.
    go->SetActive(false);
    auto* arc = go->AddComponent<ClaimArcController>();
    engine::GameObject* label = engine::NewObject("Amount", go->transform());
    arc->targetText = label->AddComponent<engine::Text>();
    arc->targetText->text = "untouched";
    arc->textFormat = "领取 {0}";
    const engine::Color low{0.3f, 0.3f, 0.5f, 1};
    for (size_t i = 0; i < arc->multipliers.size(); ++i) {
        arc->multipliers[i] =
            engine::NewObject("Zone", go->transform())->AddComponent<engine::Image>();
        arc->multipliers[i]->color = low;
    }
    arc->cursorPivot = engine::NewObject("Pivot", go->transform())->transform();
    go->SetActive(true);
    // Disabled so that it does not swing by itself; the needle moves only through SetAngle and
    // PickZone below.
    arc->SetEnabled(false);
    Succeed(300);
    const int64_t v = Earned().Value();

    // Beyond 23 on the negative side is multiplier 2 and image 0, the index the arc starts with,
    // so no change of zone is seen and the text is not written.
    arc->SetAngle(-30);
    arc->PickZone();
    EXPECT_EQ(arc->targetText->text, "untouched") << "zone 0 is the initial highlight";
    EXPECT_EQ(arc->multiplier(), 2);
    arc->SetAngle(3);
    arc->PickZone();
    // The label multiplies the flight's earnings alone, without the bonus.
    EXPECT_EQ(arc->targetText->text, "领取 " + CurrencyManager::GetLetteredCurrency(v * 4));
    EXPECT_EQ(arc->multipliers[4]->color, engine::Color::White());
    EXPECT_EQ(arc->multipliers[0]->color, low);
    // The zone under the needle stands out larger; the one it left goes back.
    EXPECT_FLOAT_EQ(arc->multipliers[4]->transform()->localScale().x,
                    ClaimArcController::kHighlightScale);
    EXPECT_FLOAT_EQ(arc->multipliers[0]->transform()->localScale().x, 1.f);
    EXPECT_NEAR(arc->cursorPivot->localEulerAngles().z, 357.f, 1e-3f) << "z = -angle";
    // A marker text shows whether PickZone writes at all: -5 is still in the centre zone, so a
    // rewrite would replace it.
    arc->targetText->text = "again";
    arc->SetAngle(-5);
    arc->PickZone();
    EXPECT_EQ(arc->targetText->text, "again") << "same zone, text untouched";
    arc->SetAngle(15);
    arc->PickZone();
    EXPECT_EQ(arc->lastIndex(), 3);
    EXPECT_EQ(arc->multipliers[4]->color, low);
    EXPECT_EQ(arc->targetText->text, "领取 " + CurrencyManager::GetLetteredCurrency(v * 3));
}

TEST_F(Screens, SettingsButtonHidesForTheFlight) {
    engine::GameObject* button = engine::NewObject("SettingsButton");
    auto* ingame = Get<Orrinth::Scripts::UIRoots::IngameUI>("Ingame");
    // Swaps in a bare object, so the check rests only on what the screen does with this field.
    ingame->settingsBtn = button;
    EventManager::OnLiftOff.Raise();
    EXPECT_FALSE(button->activeSelf());
    EventManager::OnLevelProceeded.Raise();
    EXPECT_TRUE(button->activeSelf());
}

// Running dry titles only the flight it happened in: a lift-off gives the screen its own
// headline back, whether or not the level scene (and the screen with it) is built anew.
TEST_F(Screens, FuelEmptyHeadlineLastsOneFlight) {
    const std::string headline = TextOf("Success/CompletePanel/CompleteText");
    // If the normal headline were already the fuel one, the comparisons below would prove nothing.
    ASSERT_NE(headline, "燃料耗尽");
    EventManager::OnLiftOff.Raise();
    EventManager::OnFuelEmpty.Raise();
    Succeed(200);
    EXPECT_EQ(TextOf("Success/CompletePanel/CompleteText"), "燃料耗尽");
    EventManager::OnLiftOff.Raise();  // the same screen sees the next flight start
    EXPECT_EQ(TextOf("Success/CompletePanel/CompleteText"), headline);

    // The second round goes through a real return to the garage: the tank runs dry again, the
    // claim closes the screen and the level is rebuilt before the next lift-off.
    EventManager::OnFuelEmpty.Raise();
    StepSeconds(0.5f);
    Get<SuccessUI>("Success")->ClaimButton(1);
    StepSeconds(0.5f);
    Step(3);
    ASSERT_TRUE(Shown("Ingame"));
    EventManager::OnLiftOff.Raise();  // the next flight lands instead of running dry
    Succeed(300);
    EXPECT_EQ(TextOf("Success/CompletePanel/CompleteText"), headline);
}

// Both buttons of the reward arc click with the "sell" cue, the refused claim included.
TEST_F(Screens, ArcButtonsPlayTheSellCue) {
    for (const char* button : {"Success/ClaimButton", "Success/Arc/NoThanksButton"}) {
        SCOPED_TRACE(button);
        // The audio belongs to the level scene, which each return to the garage loads anew.
        engine::GameObject* audio = eng->Find("Audio/Effects");
        ASSERT_NE(audio, nullptr);
        auto* effects = audio->GetComponent<engine::AudioSource>();
        Succeed(300);
        StepSeconds(NoThanksDelay() + 0.3f);
        // Cleared after the wait, so a cue played earlier cannot pass for the tap's own; the count
        // shows that the clip was played and not merely set.
        effects->clip.clear();
        const long long before = effects->oneShotCount();
        Tap(button);
        EXPECT_EQ(effects->clip, "sell");
        EXPECT_GT(effects->oneShotCount(), before);
        StepSeconds(2.f);
        // The refused claim leaves the success screen open, so the return to the garage is raised
        // by hand before the next button gets its turn.
        EventManager::OnLevelRetried.Raise();
        Step(3);
    }
}
