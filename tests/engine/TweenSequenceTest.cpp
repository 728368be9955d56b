// Sequences, delayed calls, shakes and punches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// At this rate 15 frames are 0.25 s and 30 are 0.5 s. Durations in these tests are whole numbers
// of frames, so the checks can land exactly on boundaries.
constexpr float kTweenSequenceFrame = 1.f / 60;

// The tests add event names to log as callbacks fire, which lets them compare the order of events
// as well as the final values.
struct SequenceFixture : ::testing::Test {
    Engine engine;
    std::vector<std::string> log;
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(kTweenSequenceFrame);
    }
    // Builds a linear tween on v that logs its start and end under tag. v is captured by reference
    // and tag as a bare pointer, so both must outlive every frame in which the tween runs.
    TweenHandle Value(float& v, float to, float duration, const char* tag) {
        return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, to, duration)
            ->SetEase(Ease::Linear)
            ->OnStart([this, tag] { log.push_back(std::string(tag) + ".start"); })
            ->OnComplete([this, tag] { log.push_back(std::string(tag) + ".end"); });
    }
};

using Sequencing = SequenceFixture;
using TweenShake = SequenceFixture;

}  // namespace

TEST_F(Sequencing, AppendJoinInsertAndCallbacksRunInTimelineOrder) {
    float a = 0, b = 0, c = 0;
    // The resulting timeline: a runs 0 to 0.5, b joins it from 0 to 0.25, "cb" sits at 0.5, c runs
    // 0.5 to 1, "quarter" sits at 0.25 and b2 runs 0.75 to 1. b2 ends together with c, so the
    // length stays 1.
    SequenceHandle s = Tweens::Sequence()
                           ->Append(Value(a, 1, 0.5f, "a"))
                           ->Join(Value(b, 1, 0.25f, "b"))
                           ->AppendCallback([this] { log.push_back("cb"); })
                           ->Append(Value(c, 1, 0.5f, "c"))
                           ->InsertCallback(0.25f, [this] { log.push_back("quarter"); })
                           ->Insert(0.75f, Value(b, 5, 0.25f, "b2"));
    s->OnComplete([this] { log.push_back("seq.end"); });
    EXPECT_FLOAT_EQ(s->Duration(), 1.f);
    Step(15);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.f);
    Step(15);
    EXPECT_EQ(a, 1.f);
    // At exactly 0.5 s a has ended and c has started but made no progress.
    EXPECT_NEAR(c, 0.f, 1e-5f);
    Step(30);
    EXPECT_EQ(c, 1.f);
    EXPECT_EQ(b, 5.f);  // b2 started from b's end value 1
    // Order matters where times are equal: at 0.25 b ends before "quarter" fires, at 0.5 a ends
    // before "cb" and c's start, and at 1 both tweens end before the sequence itself does.
    const std::vector<std::string> expected{"a.start", "b.start", "b.end",   "quarter",
                                            "a.end",   "cb",      "c.start", "b2.start",
                                            "c.end",   "b2.end",  "seq.end"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(Sequencing, PrependAndIntervalsShiftTheTimeline) {
    float a = 0, b = 0;
    // Each prepend pushes everything already there to the right. The result is b at 0 to 0.25, a
    // gap to 0.5, a at 0.5 to 1, then an empty tail to 1.5.
    SequenceHandle s = Tweens::Sequence()
                           ->Append(Value(a, 1, 0.5f, "a"))
                           ->PrependInterval(0.25f)
                           ->Prepend(Value(b, 1, 0.25f, "b"))
                           ->AppendInterval(0.5f);
    EXPECT_FLOAT_EQ(s->Duration(), 1.5f);
    Step(15);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(a, 0.f);
    Step(30);
    // 45 frames are 0.75 s, halfway through a.
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    Step(44);
    // a has been done since frame 60, but the trailing interval keeps the sequence running until
    // frame 90.
    EXPECT_FALSE(s->IsComplete());
    Step(1);
    EXPECT_TRUE(s->IsComplete());
}

TEST_F(Sequencing, RestartLoopsReplayFromCapturedStartValues) {
    // An attention wobble: to +15, to -15, back to 0, a pause, forever.
    GameObject* go = NewObject("Button");
    Transform* t = go->transform();
    int loops = 0;
    // One cycle is 0.2 + 0.2 + 0.2 + 0.4 = 1 s, or 60 frames. Later cycles must reuse the start
    // angles captured in the first.
    SequenceHandle s = Tweens::Sequence()
                           ->Append(DOLocalRotate(t, {0, 0, 15}, 0.2f)->SetEase(Ease::Linear))
                           ->Append(DOLocalRotate(t, {0, 0, -15}, 0.2f)->SetEase(Ease::Linear))
                           ->Append(DOLocalRotate(t, {0, 0, 0}, 0.2f)->SetEase(Ease::Linear))
                           ->AppendInterval(0.4f);
    s->SetLoops(INT32_MAX)->OnStepComplete([&] { ++loops; });
    // Euler angles may read back as 352.5 instead of -7.5; DeltaAngle gives the signed form.
    auto z = [&] { return DeltaAngle(0, t->localEulerAngles().z); };
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        Step(6);
        EXPECT_NEAR(z(), 7.5f, 0.05f);
        Step(15);
        // Frame 21 is 0.35 s, three quarters through the second leg: 15 - 30 * 0.75 = -7.5.
        EXPECT_NEAR(z(), -7.5f, 0.05f);
        Step(39);
        EXPECT_NEAR(z(), 0, 0.05f);
    }
    EXPECT_EQ(loops, 3);
    // Pausing the way the attention tween does: rewind and hold.
    Step(9);
    // Rewind must both restore the first angle and stop the clock, since the 30 frames that follow
    // may not move it.
    s->Rewind();
    EXPECT_NEAR(z(), 0, 0.05f);
    Step(30);
    EXPECT_NEAR(z(), 0, 0.05f);
    s->Restart();
    Step(6);
    EXPECT_NEAR(z(), 7.5f, 0.05f);
}

TEST_F(Sequencing, YoyoSequencePlaysBackwardToTheStart) {
    float a = 0;
    SequenceHandle s =
        Tweens::Sequence()->Append(Value(a, 2, 0.5f, "a"))->Append(Value(a, 4, 0.5f, "a2"));
    s->SetLoops(2, LoopType::Yoyo);
    Step(60);
    EXPECT_NEAR(a, 4.f, 1e-4f);
    Step(30);
    // On the way back, the second tween returns to its own captured start, 2, before the first one
    // plays in reverse down to 0.
    EXPECT_NEAR(a, 2.f, 1e-3f);
    Step(30);
    EXPECT_EQ(a, 0.f);
    EXPECT_TRUE(s->IsComplete());
}

TEST_F(Sequencing, RefusesTweensItCannotOwn) {
    // Silences the log while the bad calls are made; the old sink goes back before the checks.
    auto old = Log::SetSink([](LogLevel, std::string_view) {});
    float v = 0;
    TweenHandle running = Value(v, 1, 1, "r");
    Step();
    // One tween has already had a frame of its own and the other is null. Neither may join, so
    // neither adds to the duration.
    SequenceHandle s = Tweens::Sequence()->Append(running)->Append(nullptr);
    SequenceHandle other = Tweens::Sequence();
    TweenHandle inner = Value(v, 2, 0.1f, "i");
    s->Append(inner);
    // inner already belongs to s. Being owned twice would have it driven by two timelines.
    other->Append(inner);
    Log::SetSink(old);
    EXPECT_FALSE(running->isNested());
    EXPECT_EQ(s->Duration(), 0.1f);
    EXPECT_EQ(other->Duration(), 0.f);
}

TEST_F(Sequencing, KillingTheSequenceStopsItsTweensAndCallbacks) {
    float a = 0;
    int calls = 0;
    SequenceHandle s =
        Tweens::Sequence()->Append(Value(a, 1, 0.5f, "a"))->AppendCallback([&] { ++calls; });
    Step(10);
    s->Kill();
    const float held = a;
    // Runs well past 0.5 s, where the callback would have fired.
    Step(60);
    EXPECT_EQ(a, held);
    EXPECT_EQ(calls, 0);
}

TEST_F(Sequencing, ChildLinkedToADestroyedObjectIsSkipped) {
    GameObject* go = NewObject("Coin");
    float a = 0;
    SequenceHandle s = Tweens::Sequence()
                           ->Append(DOScale(go->transform(), 2.f, 0.5f))
                           ->Append(Value(a, 1, 0.5f, "a"));
    Step(10);
    // The object goes at about 0.17 s, inside its tween's slot. The slot keeps its length and the
    // next child still plays, so the sequence is over by frame 60.
    Destroy(go);
    Step(60);
    EXPECT_EQ(a, 1.f);
    EXPECT_TRUE(s->IsComplete());
}

TEST_F(Sequencing, DelayedCallIgnoresTimeScaleByDefault) {
    int real = 0, scaled = 0;
    Tweens::DelayedCall(0.5f, [&] { ++real; });
    // The last argument, false, ties this call to scaled time, so it waits while the scale is 0.
    Tweens::DelayedCall(
        0.5f, [&] { ++scaled; }, false);
    Time::SetTimeScale(0);
    Step(29);
    EXPECT_EQ(real, 0);
    Step();
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    Time::SetTimeScale(1);
    Step(30);
    EXPECT_EQ(scaled, 1);
    // A delayed call is one-shot: real stays at 1.
    Step(30);
    EXPECT_EQ(real, 1);
}

TEST_F(Sequencing, DelayedCallKilledBeforeItFiresNeverFires) {
    int calls = 0;
    TweenHandle call = Tweens::DelayedCall(0.1f, [&] { ++calls; });
    Step(3);
    call->Kill();
    Step(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenShake, ShakesAndPunchesEndExactlyAtTheOrigin) {
    GameObject* go = NewObject("Slot");
    Transform* t = go->transform();
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalScale(Vec3(2));
    t->SetLocalEulerAngles({0, 30, 0});
    const Quat rotation = t->localRotation();
    bool moved = false;
    // Three effects run at once on one transform, each on a different property, so none may
    // disturb the origin another returns to.
    DOShakePosition(t, 0.2f, 0.2f, 20)->OnUpdate([&] {
        if (glm::length(t->localPosition() - Vec3(1, 2, 3)) > 0.01f) moved = true;
    });
    DOPunchScale(t, Vec3(0.3f), 0.2f);
    DOShakeRotation(t, 0.3f, 20.f);
    Step(30);
    // Without this check, effects that never moved anything would pass.
    EXPECT_TRUE(moved);
    // Exact equality: the end must restore the stored start, not add up offsets that cancel only
    // roughly.
    EXPECT_EQ(t->localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(t->localScale(), Vec3(2));
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(glm::abs(glm::dot(t->localRotation(), rotation)), 1.f, 1e-6f);
}

TEST_F(TweenShake, SeededShakeRepeatsExactly) {
    auto run = [&] {
        // The first run uses up random numbers, so the second repeats it only if the seed is set
        // again.
        Random::InitState(1234);
        GameObject* go = NewObject("Box");
        std::vector<Vec3> path;
        DOShakePosition(go->transform(), 0.2f, 0.2f, 20)->OnUpdate([&] {
            path.push_back(go->transform()->localPosition());
        });
        Step(12);
        Destroy(go);
        Step();
        return path;
    };
    const std::vector<Vec3> first = run();
    EXPECT_EQ(first, run());
    // 0.2 s is 12 frames, and the finishing frame reports an update too.
    EXPECT_EQ(first.size(), 12u);
}

TEST_F(TweenShake, PunchSwingsPastTheOriginWithElasticity) {
    GameObject* go = NewObject("Panel");
    Transform* t = go->transform();
    float lowest = 1, highest = 1;
    // A punch of 0.3 must pass 1.2 on one side and 0.8 on the other, so it really swings through
    // the origin before settling at exactly 1.
    DOPunchScale(t, Vec3(0.3f), 1.f, 10, 1)->SetEase(Ease::Linear)->OnUpdate([&] {
        lowest = std::min(lowest, t->localScale().x);
        highest = std::max(highest, t->localScale().x);
    });
    Step(60);
    EXPECT_GT(highest, 1.2f);
    EXPECT_LT(lowest, 0.8f);
    EXPECT_EQ(t->localScale(), Vec3(1));
}
