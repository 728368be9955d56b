// Particle emitters: emission counts are exact and repeatable, Stop ends emission while live
// particles finish, and gravity pulls particles down.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ParticleSystem.h"

using namespace engine;

namespace {

// Advances the engine in steps of 1/60 s, so the frame counts below read as time: 60 frames are
// one second, 30 are half a second.
void Step(Engine& e, int frames) {
    for (int i = 0; i < frames; ++i) e.Frame(1.f / 60);
}

}  // namespace

TEST(Particle, EmissionOverTimeIsExact) {
    struct Case {
        const char* name;
        float rate;
        bool loop;
        float duration;
        int maxParticles;
        int frames;
        // Total births expected after all frames: rate times playing time, cut short by the
        // duration when not looping (10 x 0.5 s = 5) and by maxParticles when that is lower.
        long long born;
    } cases[] = {
        {"10 per second for 1 s", 10, true, 5, 1000, 60, 10},
        {"10 per second for 2 s across a loop", 10, true, 1, 1000, 120, 20},
        {"7 per second for 3 s", 7, true, 5, 1000, 180, 21},
        {"one-shot of 0.5 s", 10, false, 0.5f, 1000, 120, 5},
        {"capped", 100, true, 5, 12, 60, 12},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto* ps = NewObject("Flame")->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = c.rate;
        ps->main.loop = c.loop;
        ps->main.duration = c.duration;
        ps->main.maxParticles = c.maxParticles;
        // Ten seconds outlasts the longest run of 180 frames (3 s), so no particle dies and frees
        // a slot. That is why the capped row stays at 12.
        ps->main.startLifetime = 10;
        Step(engine, 1);
        EXPECT_TRUE(ps->isPlaying() || !c.loop) << c.name << ": plays on awake";
        // One frame has already run for the check above, so the rest brings the row to exactly
        // c.frames.
        Step(engine, c.frames - 1);
        EXPECT_EQ(ps->totalEmitted(), c.born) << c.name;
    }
}

TEST(Particle, StopEndsEmissionAndLiveParticlesFinish) {
    Engine engine;
    auto* ps = NewObject("Trail")->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 0.5f;
    // The rate is left at its default, which the counts below take to be 10 per second: 10 born in
    // one second, and 10 x 0.5 s = 5 still alive.
    Step(engine, 60);
    EXPECT_EQ(ps->totalEmitted(), 10);
    EXPECT_EQ(ps->particleCount(), 5) << "only the last half second is alive";
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // 15 frames are 0.25 s, half a lifetime, so the newest particles remain. The 30 frames further
    // down bring it to 0.75 s, past the last one's end.
    Step(engine, 15);
    EXPECT_EQ(ps->totalEmitted(), 10);
    EXPECT_GT(ps->particleCount(), 0) << "live particles finish after Stop";
    Step(engine, 30);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    // Playing again adds to the old total instead of restarting it: 10 + 5 in half a second = 15.
    ps->Play();
    Step(engine, 30);
    EXPECT_EQ(ps->totalEmitted(), 15);
    ps->Pause();
    Step(engine, 30);
    EXPECT_EQ(ps->totalEmitted(), 15);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(Particle, SameSeedSameParticlesAndGravityPullsDown) {
    Engine engine;
    // Both emitters get the same settings and seed, so their particles can be compared one by one.
    // World space keeps gravity and positions independent of the emitter's own transform.
    auto make = [](const char* name) {
        auto* ps = NewObject(name)->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.gravityModifier = 1;
        ps->main.simulationSpace = SimulationSpace::World;
        ps->randomSeed = 7;
        return ps;
    };
    ParticleSystem* a = make("A");
    ParticleSystem* b = make("B");
    Step(engine, 10);
    EXPECT_EQ(a->totalEmitted(), 0) << "not played";
    a->Play();
    b->Play();
    Step(engine, 60);
    // Asserted rather than expected, because the loop indexes both lists with a's count.
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    // The first particle started moving along +Z at 5 units/s and has fallen for most of a second.
    EXPECT_LT(a->particles()[0].velocity.y, -7.f);
}

TEST(Particle, ChildEmittersFollowTheParentsPlayAndStop) {
    Engine engine;
    auto* root = NewObject("Booster");
    auto* flame = root->AddComponent<ParticleSystem>();
    // Passing the root's transform makes Smoke a child of Booster, which is what lets flame's Play
    // and Stop reach it.
    auto* smoke = NewObject("Smoke", root->transform())->AddComponent<ParticleSystem>();
    // No frame is stepped in this test, so Play and Stop must reach the children within the call
    // itself.
    flame->Stop();
    EXPECT_FALSE(smoke->isPlaying());
    flame->Play();
    EXPECT_TRUE(smoke->isPlaying());
    flame->Stop(false);
    EXPECT_TRUE(smoke->isPlaying()) << "without children only the parent stops";
}
