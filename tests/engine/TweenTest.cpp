// Tween timing, loops, time scale, kills and links, driven frame by frame with an exact clock.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// 60 frames make one second, and tween durations here are whole numbers of frames. That lets tests
// check both the frame before the end and the end itself.
constexpr float kTweenFrame = 1.f / 60;

// A fresh Engine per test means the tween counts checked below include only that test's own
// tweens.
struct TweenFixture : ::testing::Test {
    Engine engine;
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(kTweenFrame);
    }
};

using Tweening = TweenFixture;

}  // namespace

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on the values being contiguous and on Flash being the
    // last. An ease added after Flash would not be covered.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::Flash); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.f), 0.f);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.f), 1.f);
        // Times outside 0..1 clamp to the ends.
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), -3.f), 0.f);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 7.f), 1.f);
    }
}

// Expected values follow from the curves: OutQuad at 0.5 is 1 - 0.5² = 0.75, InOutCubic at 0.25 is
// 4 * 0.25³ = 0.0625, and OutExpo at 0.1 is 1 - 2^-1 = 0.5. Unset must behave like OutQuad.
TEST(Ease, MidpointsMatchTheirCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Unset, 0.5f, 0.75f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutExpo, 0.1f, 0.5f},        {Ease::InExpo, 0.9f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    // Overshooting eases pass beyond the ends on the way.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.f);
}

TEST_F(Tweening, MoveReachesEndExactlyAtDurationAndCompletesOnce) {
    GameObject* go = NewObject("Box");
    go->transform()->SetLocalPosition({1, 2, 3});
    int completes = 0, kills = 0;
    TweenHandle t =
        DOLocalMove(go->transform(), {4, 5, 6}, 1.f)->OnComplete([&] { ++completes; })->OnKill([&] {
            ++kills;
        });
    Step(30);
    const Vec3 half = go->transform()->localPosition();
    // With OutQuad, x is 1 + 3 * 0.75 = 3.25 here.
    EXPECT_GT(half.x, 2.5f);  // OutQuad is past halfway at half time
    EXPECT_LT(half.x, 4.f);
    Step(29);
    // Frame 59 is one short of the end, so completing early would show up.
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t->IsPlaying());
    Step();
    EXPECT_EQ(go->transform()->localPosition(), Vec3(4, 5, 6));
    EXPECT_EQ(completes, 1);
    // OnKill also fires on a natural finish, once.
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsActive());
    Step(10);
    EXPECT_EQ(completes, 1);
    // The engine has let go of the finished tween, though the handle t can still be asked about
    // its state.
    EXPECT_EQ(engine.tweens().Count(), 0u);
}

TEST_F(Tweening, DelayHoldsTheStartValueAndIsReadAfterIt) {
    float v = 0;
    int starts = 0;
    // The target 10 is absolute, so changing the start alters the distance, not the end.
    TweenHandle t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 10.f, 0.5f)
                        ->SetEase(Ease::Linear)
                        ->SetDelay(0.5f)
                        ->OnStart([&] { ++starts; });
    Step(20);
    v = 4;  // the start value is read when the delay ends, not when the tween is made
    Step(10);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(v, 4.f);
    Step(15);
    // Half the duration after the delay: 4 + (10 - 4) * 0.5 = 7.
    EXPECT_NEAR(v, 7.f, 1e-3f);
    Step(15);
    EXPECT_EQ(v, 10.f);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(Tweening, LoopTypesEndWhereTheyShould) {
    // Each loop goes from 0 to 2 in 30 frames. An even number of yoyo loops ends back at the
    // start, an odd number at the target, and three incremental loops add up to 6.
    struct Case {
        LoopType type;
        int loops;
        float end;
    } cases[] = {{LoopType::Restart, 3, 2.f},
                 {LoopType::Yoyo, 2, 0.f},
                 {LoopType::Yoyo, 3, 2.f},
                 {LoopType::Incremental, 3, 6.f}};
    for (const Case& c : cases) {
        // Combines type and loop count into one number, because Yoyo appears twice.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        float v = 0;
        int steps = 0;
        TweenHandle t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 2.f, 0.5f)
                            ->SetLoops(c.loops, c.type)
                            ->OnStepComplete([&] { ++steps; });
        // Stops one frame before the last loop ends, so the single Step below must finish it.
        Step(30 * c.loops - 1);
        EXPECT_FALSE(t->IsComplete());
        Step();
        EXPECT_TRUE(t->IsComplete());
        EXPECT_EQ(v, c.end);
        EXPECT_EQ(steps, c.loops);
    }
}

TEST_F(Tweening, YoyoComesBackThroughTheMiddle) {
    GameObject* go = NewObject("Hand");
    TweenHandle t = DOLocalMoveX(go->transform(), 200, 1.f)
                        ->SetEase(Ease::InOutSine)
                        ->SetLoops(-1, LoopType::Yoyo);
    Step(60);
    EXPECT_NEAR(go->transform()->localPosition().x, 200, 1e-3f);
    Step(30);
    // InOutSine is symmetric, so half the time is half the way.
    EXPECT_NEAR(go->transform()->localPosition().x, 100, 0.5f);
    Step(30);
    EXPECT_NEAR(go->transform()->localPosition().x, 0, 1e-3f);
    // There and back count as two loops, not one.
    EXPECT_EQ(t->CompletedLoops(), 2);
    EXPECT_TRUE(t->IsPlaying());
}

TEST_F(Tweening, EndlessLoopRunsUntilKilled) {
    float v = 0;
    int kills = 0, completes = 0;
    TweenHandle t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.25f)
                        ->SetLoops(-1)
                        ->OnKill([&] { ++kills; })
                        ->OnComplete([&] { ++completes; });
    Step(600);
    EXPECT_TRUE(t->IsPlaying());
    // 600 frames are 10 s, and 10 / 0.25 = 40.
    EXPECT_EQ(t->CompletedLoops(), 40);
    const float held = v;
    t->Kill();
    t->Kill();  // a second kill does nothing
    Step(30);
    EXPECT_EQ(v, held);
    EXPECT_EQ(kills, 1);
    // A plain kill is not a completion, so OnComplete stays silent.
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(t->state(), TweenState::Killed);
}

TEST_F(Tweening, UnscaledTweenRunsWhileTimeIsFrozen) {
    float scaled = 0, unscaled = 0;
    Tweens::To<float>([&] { return scaled; }, [&](float x) { scaled = x; }, 1.f, 0.5f);
    // SetUpdate(true) makes this tween follow real time, so it finishes while the scale is 0. The
    // other one resumes from 0 once the scale is back.
    Tweens::To<float>([&] { return unscaled; }, [&](float x) { unscaled = x; }, 1.f, 0.5f)
        ->SetUpdate(true);
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_EQ(unscaled, 1.f);
    Time::SetTimeScale(1);
    Step(30);
    EXPECT_EQ(scaled, 1.f);
}

TEST_F(Tweening, KillWithCompleteJumpsToTheEndPlainKillStaysPut) {
    struct Case {
        bool complete;
        float expected;
        int completes;
    } cases[] = {{true, 8.f, 1}, {false, -1.f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        float v = 0;
        int completes = 0, kills = 0;
        TweenHandle t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 8.f, 1.f)
                            ->SetLoops(3, LoopType::Incremental)
                            ->SetRelative(false)
                            ->OnComplete([&] { ++completes; })
                            ->OnKill([&] { ++kills; });
        Step(6);
        const float mid = v;
        t->Kill(c.complete);
        // Completing jumps past all remaining loops, to 3 * 8 = 24 rather than to the 8 that ends
        // the first. A plain kill leaves the value where frame 6 put it.
        EXPECT_EQ(v, c.complete ? 24.f : mid);  // three incremental loops of +8
        EXPECT_EQ(completes, c.completes);
        // OnKill fires once either way.
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(Tweening, LinkedObjectDestroyedMidRunKillsSilently) {
    GameObject* go = NewObject("Part");
    int updates = 0, kills = 0, completes = 0;
    TweenHandle move = DOMove(go->transform(), {0, 10, 0}, 1.f)
                           ->OnUpdate([&] { ++updates; })
                           ->OnKill([&] { ++kills; })
                           ->OnComplete([&] { ++completes; });
    TweenHandle shake = DOShakeScale(go->transform(), 1.f, 0.5f);
    Step(10);
    Destroy(go);
    Step();  // freed at the end of this frame, after the tweens ran
    // Counted only after this frame, since the tween may still update in the frame where Destroy
    // is called.
    const int seen = updates;
    Step(70);  // any touch of the freed transform would trip the sanitizer
    EXPECT_EQ(updates, seen);
    // Losing the linked object differs from calling Kill(): the tween ends up Killed, but neither
    // OnKill nor OnComplete runs, as either might use the dead object.
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(move->state(), TweenState::Killed);
    EXPECT_FALSE(shake->IsActive());
    move->Complete();  // control calls on the dead tween stay harmless
    move->Restart();
    EXPECT_EQ(engine.tweens().Count(), 0u);
}

TEST_F(Tweening, KillByTargetStopsOnlyThatObjectsTweens) {
    GameObject* a = NewObject("A");
    GameObject* b = NewObject("B");
    TweenHandle ta1 = DOScale(a->transform(), 2.f, 1.f);
    TweenHandle ta2 = DOLocalRotate(a->transform(), {0, 0, 90}, 1.f);
    TweenHandle tb = DOScale(b->transform(), 2.f, 1.f);
    Step(5);
    EXPECT_TRUE(Tweens::IsTweening(a->transform()));
    // The return value is the number of tweens stopped: the scale and the rotation of a, but not
    // the scale of b.
    EXPECT_EQ(Tweens::Kill(a->transform()), 2);
    EXPECT_FALSE(ta1->IsActive());
    EXPECT_FALSE(ta2->IsActive());
    EXPECT_TRUE(tb->IsPlaying());
    EXPECT_EQ(Tweens::Kill(b), 1);  // the GameObject works as a key too
    EXPECT_EQ(engine.tweens().Count(), 0u);
}

TEST_F(Tweening, CallbacksMayStartAndKillTweensDuringTheUpdate) {
    float a = 0, b = 0, c = 0;
    // Declared before the lambda so the callback can kill one handle and fill the other by
    // reference.
    TweenHandle tb, tc;
    tc = Tweens::To<float>([&] { return c; }, [&](float x) { c = x; }, 1.f, 1.f);
    Tweens::To<float>([&] { return a; }, [&](float x) { a = x; }, 1.f, 0.1f)->OnComplete([&] {
        tc->Kill();  // kills a tween later in the same pass
        tb = Tweens::To<float>([&] { return b; }, [&](float x) { b = x; }, 1.f, kTweenFrame * 2)
                 ->SetEase(Ease::Linear);
    });
    // 0.1 s is 6 frames, so the callback fires on the last of them.
    Step(6);
    EXPECT_EQ(a, 1.f);
    // An empty handle would mean the callback never ran, and the checks on b would mean nothing.
    ASSERT_TRUE(tb);
    EXPECT_EQ(b, 0.f);  // started inside the pass: first update next frame
    const float cHeld = c;
    Step();
    // b lasts two frames and is linear, so its first update lands halfway.
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_EQ(c, cHeld);
    Step();
    EXPECT_EQ(b, 1.f);
}

TEST_F(Tweening, CallbackKillingItsOwnTweenStopsIt) {
    float v = 0;
    // Declared separately because the lambda below refers to t itself.
    TweenHandle t;
    int updates = 0;
    t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f)->OnUpdate([&] {
        if (++updates == 3) {
            // After reset() the test no longer holds the tween, so the engine must keep it alive
            // until this callback returns. Otherwise the running lambda would be freed under its
            // own feet.
            t->Kill();
            t.reset();  // the last handle goes while the tween is running
        }
    });
    Step(10);
    // Seven more frames passed without another update.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(engine.tweens().Count(), 0u);
}

TEST_F(Tweening, FromAppliesTheGivenValueAtOnceAndPlaysToTheCurrentOne) {
    GameObject* go = NewObject("Popup");
    go->transform()->SetLocalScale(Vec3(1));
    // From() swaps the direction: the given 0 becomes the start and the current scale 1 the end.
    // The start is applied before any frame runs, so the full size is never shown first.
    DOScale(go->transform(), 0.f, 0.2f)->From();
    EXPECT_EQ(go->transform()->localScale(), Vec3(0));
    Step(12);
    EXPECT_EQ(go->transform()->localScale(), Vec3(1));
}

TEST_F(Tweening, RelativeMoveAddsToTheStart) {
    GameObject* go = NewObject("Lift");
    go->transform()->SetLocalPosition({0, 1, 0});
    // Without SetRelative the end would be 4.61; with it the end is 1 + 4.61 = 5.61.
    DOLocalMoveY(go->transform(), 4.61f, 0.5f)->SetRelative();
    Step(30);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 5.61f);
}

TEST_F(Tweening, RotationTurnsTheShortestWay) {
    GameObject* go = NewObject("Icon");
    // From 350 to 10 the short way is +20 degrees, with its middle at 0. Blending the plain
    // numbers would put the middle at 180.
    go->transform()->SetLocalEulerAngles({0, 0, 350});
    DOLocalRotate(go->transform(), {0, 0, 10}, 1.f)->SetEase(Ease::Linear);
    Step(30);
    // Through 0, not back through 180.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 0, 0.05f);
    Step(30);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 10, 0.05f);
}

TEST_F(Tweening, MoneyCounterReachesHugeValuesWithoutOverflow) {
    std::vector<long long> seen;
    // The span from -top to top is nearly twice LLONG_MAX, so end minus start doesn't fit in a
    // long long.
    const long long top = LLONG_MAX - 5;
    Tweens::ToValue<long long>(-top, top, 1.f, [&](long long v) {
        seen.push_back(v);
    })->SetEase(Ease::OutBack);  // overshoots past the top on the way
    Step(60);
    ASSERT_FALSE(seen.empty());
    // A double can't hold this number exactly, so the last update has to deliver the given end
    // itself, not a computed one.
    EXPECT_EQ(seen.back(), top);
    // An overflow would wrap to a negative number, most visibly while OutBack is above the top.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], -top);
}

TEST_F(Tweening, PauseHoldsPlayResumesRestartRewinds) {
    float v = 0;
    TweenHandle t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f)
                        ->SetEase(Ease::Linear)
                        ->SetDelay(0.25f);
    Step(45);
    // 45 frames are 0.75 s; less the 0.25 s delay that leaves 0.5.
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    t->Pause();
    Step(30);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    t->Play();
    Step(15);
    // Play continues from where Pause stopped, so the 30 paused frames don't count.
    EXPECT_NEAR(v, 0.75f, 1e-4f);
    t->Rewind();
    EXPECT_EQ(v, 0.f);
    // Rewind leaves the tween paused at its start, while Restart sets it going again.
    EXPECT_EQ(t->state(), TweenState::Paused);
    t->Restart();
    // The delay is 15 frames, so after 14 the value hasn't moved.
    Step(14);  // the delay plays again
    EXPECT_EQ(v, 0.f);
    t->Goto(0.5f, true);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    // Elapsed and Goto leave the delay out: position 0.5 is halfway through the one-second run.
    EXPECT_NEAR(t->Elapsed(), 0.5f, 1e-5f);
    // A position past the end clamps to it and completes the tween.
    t->Goto(5.f);
    EXPECT_EQ(v, 1.f);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(Tweening, BadDurationIsLoggedAndTreatedAsInstant) {
    std::vector<std::string> lines;
    // The sink copies each line into a string because a string_view need not outlive the call. It
    // captures a local, so the old sink is put back right after the one call under test.
    auto old = Log::SetSink([&](LogLevel, std::string_view s) { lines.emplace_back(s); });
    float v = 0;
    Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 3.f, -1.f);
    Log::SetSink(old);
    // ASSERT, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("duration"), std::string::npos);
    // A duration of -1 counts as zero, so one frame is enough to reach the end value.
    Step();
    EXPECT_EQ(v, 3.f);
}

TEST_F(Tweening, NullTransformGivesAHarmlessDeadTween) {
    auto old = Log::SetSink([](LogLevel, std::string_view) {});
    // The call must return a real handle, not a null one, or the chained setters would dereference
    // null.
    TweenHandle t = DOMove(nullptr, {1, 1, 1}, 1.f)->SetEase(Ease::Linear)->SetLoops(2);
    Log::SetSink(old);
    EXPECT_FALSE(t->IsActive());
    // A frame must also pass without the dead tween touching its missing transform.
    Step();
}
