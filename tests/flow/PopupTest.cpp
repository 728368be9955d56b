// The popup, toast and attention-tween services on the real level scene: the settings popup's
// open and close, one toast at a time with its position restored, and the endless pulse that
// can be paused and resumed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/RaiseTrace.h"
#include "game/services/PopupController.h"
#include "game/services/PopupMessage.h"
#include "game/services/TweenController.h"
#include "tests/support/GameRun.h"

using Orrinth::Manager::EventManager;

namespace {

// Runs popups, toasts and attention tweens on the started game and checks them by stepping time
// and reading scales, positions and canvases. SetUp starts the game and then installs a raise
// observer that records event names, which Count uses to show that something was announced once or
// not at all. Toasts are requested through EventManager::OnMessageSent and read back from the one
// message label in the scene. The tween tests build their own objects and sample them after each
// frame.
struct Popups : GameRun {
    std::vector<std::string> raised;

    void SetUp() override {
        GameAppOptions o;
        o.memoryStore = true;
        Start(std::move(o));
        // Installed after Start, so events raised while the game starts are not counted.
        Orrinth::Core::SetRaiseObserver(
            [this](std::string_view n, const std::string&) { raised.emplace_back(n); });
    }
    void TearDown() override {
        // The observer captures this fixture, so it is removed before the fixture goes; a later
        // raise would otherwise write to a destroyed vector.
        Orrinth::Core::SetRaiseObserver({});
        GameRun::TearDown();
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(raised.begin(), raised.end(), name));
    }
    engine::GameObject* Message() const { return eng->Find("UI/Popups/Message"); }
    engine::Vec2 MessagePos() const {
        return Message()->GetComponent<engine::RectTransform>()->anchoredPosition();
    }
    // A toast's visibility is its scale: 0 is hidden and 1 is fully shown.
    float MessageScale() const { return Message()->transform()->localScale().x; }
    std::string MessageText() const {
        return Message()->GetComponent<PopupMessage>()->messageTxt->text;
    }
};

TEST_F(Popups, ClosingTheSettingsPopupAnnouncesItOnceAfterTheAnimation) {
    auto* popup =
        eng->Find("UI/Screens/Ingame/Settings/Popup/Panel")->GetComponent<PopupController>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->type, PopupType::Settings);
    engine::Canvas* canvas = popup->enclosingCanvas;
    EXPECT_FALSE(canvas->enabled());
    EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 0.f) << "closed until opened";

    popup->OpenPopup(true);
    EXPECT_TRUE(canvas->enabled()) << "the canvas is on from the start of opening";
    EXPECT_EQ(Count("OnAnyPopupOpened"), 0) << "this popup does not pause the garage's input";
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 1.f);

    popup->ClosePopup(true);
    // Closing takes more than 0.3 and at most 0.5 seconds. At 0.3 the canvas is still on and
    // nothing is announced; 0.2 later both have changed.
    StepSeconds(0.3f);
    EXPECT_TRUE(canvas->enabled()) << "still closing";
    EXPECT_EQ(Count("OnSettingsPopupClosed"), 0);
    StepSeconds(0.2f);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 0.f);
    EXPECT_EQ(Count("OnSettingsPopupClosed"), 1);
    // Another second passes so that a repeated announcement would show in the count.
    StepSeconds(1.f);
    EXPECT_EQ(Count("OnSettingsPopupClosed"), 1);

    // An ordinary popup announces nothing when it closes.
    popup->type = PopupType::Ordinary;
    popup->OpenPopup(false);
    StepSeconds(0.5f);
    popup->ClosePopup(false);
    StepSeconds(0.6f);
    EXPECT_FALSE(canvas->enabled());
    // The 1 is left from the first half of the test, so an unchanged count means this close
    // announced nothing.
    EXPECT_EQ(Count("OnSettingsPopupClosed"), 1);
}

TEST_F(Popups, AToastShowsThenHidesWhereTheLabelWas) {
    const engine::Vec2 home = MessagePos();
    EXPECT_FLOAT_EQ(MessageScale(), 0.f) << "hidden until a message comes";
    // The arguments are text, place and duration in seconds. With a duration of 1 the label is
    // full size at 0.3, still full at 1.0 and gone by 1.5.
    EventManager::OnMessageSent.Raise("THERE IS NO FREE SLOT ON DESK", engine::Vec2(0, 0), 1.f);
    Step();
    EXPECT_EQ(MessageText(), "THERE IS NO FREE SLOT ON DESK");
    EXPECT_TRUE(Message()->GetComponent<PopupMessage>()->running);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(MessageScale(), 1.f);
    EXPECT_EQ(MessagePos(), home) << "(0, 0) leaves the label where it is";
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(MessageScale(), 1.f) << "shown for its whole duration";
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(MessageScale(), 0.f);
    EXPECT_FALSE(Message()->GetComponent<PopupMessage>()->running);

    // A message at a place moves the label there and brings it back afterwards.
    EventManager::OnMessageSent.Raise("到达新星球升级火箭", engine::Vec2(0, 300), 0.5f);
    Step();
    EXPECT_EQ(MessagePos(), engine::Vec2(0, 300));
    StepSeconds(1.2f);
    EXPECT_FALSE(Message()->GetComponent<PopupMessage>()->running);
    // If the label were not put back, a later message sent with (0, 0) would show at the borrowed
    // place.
    EXPECT_EQ(MessagePos(), home);
}

TEST_F(Popups, ASecondToastWhileOneShowsIsDropped) {
    EventManager::OnMessageSent.Raise("first", engine::Vec2(0, 0), 1.f);
    // No frame runs between the two raises, so the first message must claim the label as soon as
    // it is raised.
    EventManager::OnMessageSent.Raise("second", engine::Vec2(0, 0), 1.f);
    StepSeconds(0.5f);
    EXPECT_EQ(MessageText(), "first");
    StepSeconds(1.5f);
    EXPECT_FALSE(Message()->GetComponent<PopupMessage>()->running);
    EXPECT_EQ(MessageText(), "first") << "the dropped message never shows";
    // Once the first has gone, the next one shows.
    EventManager::OnMessageSent.Raise("third", engine::Vec2(0, 0), 1.f);
    Step();
    EXPECT_EQ(MessageText(), "third");
}

struct PulseCase {
    SequenceType type;
    float strength;
    // Largest scale expected; the rows fit strength / 4, so 6 gives 1.5 and 4 gives 1.
    float peak;
};

TEST_F(Popups, AttentionTweensReachTheirPeakAndPauseAtTheStart) {
    const PulseCase cases[] = {
        {SequenceType::Scaling, 6.f, 1.5f},
        {SequenceType::Scaling, 4.f, 1.f},  // strength 4 scales to 1: nothing visible
        {SequenceType::Bubble, 6.f, 1.5f},
    };
    for (const PulseCase& c : cases) {
        SCOPED_TRACE(c.strength);
        engine::GameObject* go = engine::NewObject("Pulse");
        auto* tween = go->AddComponent<TweenController>();
        // The fields are set before the next Step, so no frame runs with the component's defaults.
        tween->type = c.type;
        tween->strength = c.strength;
        tween->tweenInterval = 0.5f;
        float peak = 0;
        // The peak falls somewhere inside a pulse, so the scale is sampled after every frame and
        // the largest value kept.
        for (int i = 0; i < 90; ++i) {
            Step();
            peak = std::max(peak, go->transform()->localScale().x);
        }
        if (c.type == SequenceType::Bubble) {
            EXPECT_GE(peak, c.peak - 0.01f);  // an elastic ease overshoots on its way
        } else {
            EXPECT_NEAR(peak, c.peak, 0.01f);
        }
        // Pausing must return the object to its start, not freeze it mid-pulse: whatever phase the
        // loop ended in, the scale has to be 1.
        tween->PauseTween();
        Step(30);
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.f) << "held at the start";
        tween->ResumeTween();
        Step(6);
        // A peak of 1 never leaves the starting scale, so resuming can only be seen in the
        // stronger cases.
        if (c.peak > 1.f) {
            EXPECT_GT(go->transform()->localScale().x, 1.f) << "playing again";
        }
        engine::Destroy(go);
        Step();
    }
}

TEST_F(Popups, ARotatingTweenSwingsBothWaysAndDisablingHoldsIt) {
    engine::GameObject* go = engine::NewObject("Wobble");
    auto* tween = go->AddComponent<TweenController>();
    tween->type = SequenceType::Rotating;
    tween->strength = 10;
    tween->tweenInterval = 0.5f;
    // Each starts at the far end of the range, so the first sample replaces both.
    float most = -180, least = 180;
    for (int i = 0; i < 40; ++i) {
        Step();
        float z = go->transform()->localEulerAngles().z;
        // A swing to -10 degrees can read as 350; taking off 360 gives -10 again, so the two sides
        // compare as signed angles.
        if (z > 180) z -= 360;
        most = std::max(most, z);
        least = std::min(least, z);
    }
    EXPECT_NEAR(most, 10.f, 0.5f);
    EXPECT_NEAR(least, -10.f, 0.5f);
    // Disabling has the same duty as pausing: the angle must come back to 0 instead of staying
    // where the swing was.
    tween->SetEnabled(false);
    Step(20);
    float z = go->transform()->localEulerAngles().z;
    if (z > 180) z -= 360;
    EXPECT_NEAR(z, 0.f, 0.01f);
}

}  // namespace
