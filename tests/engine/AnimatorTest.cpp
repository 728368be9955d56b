// Animator triggers are consumed at the next update and move the state machine.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

// Drives a small state machine frame by frame and checks when a trigger takes effect. SetTrigger()
// just marks the trigger; the next update of an enabled animator uses it up, with or without a
// matching transition. The NotReady trigger has two routes, from whatever state to NotReady and
// from Pressed to Idle, so the tests can tell which of them wins.
struct AnimatorFixture : ::testing::Test {
    Engine engine;
    Animator* anim = nullptr;
    void SetUp() override {
        anim = NewObject("Claim")->AddComponent<Animator>();
        anim->AddState("Idle");
        // Lasts half a second, then goes back to Idle without a trigger.
        anim->AddState("NotReady", 0.5f, "Idle");
        anim->AddState("Pressed");
        // An empty source state makes the transition apply from whatever state is current.
        anim->AddTransition("", "NotReady", "NotReady");
        anim->AddTransition("Idle", "Press", "Pressed");
        anim->AddTransition("Pressed", "NotReady", "Idle");
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.f / 60);
    }
};

}  // namespace

TEST_F(AnimatorFixture, TriggerChangesStateAtTheNextUpdateAndIsConsumed) {
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->SetTrigger("NotReady");
    EXPECT_EQ(anim->currentState(), "Idle") << "nothing happens before the next update";
    EXPECT_TRUE(anim->IsTriggerSet("NotReady"));
    Step();
    EXPECT_EQ(anim->currentState(), "NotReady");
    EXPECT_FALSE(anim->IsTriggerSet("NotReady"));
    EXPECT_FALSE(anim->IsInTransition(0));
    // 31 frames are 0.517 s, just past the state's 0.5 s.
    Step(31);
    EXPECT_EQ(anim->currentState(), "Idle") << "the half-second state plays through";
    EXPECT_EQ(anim->lastTrigger(), "NotReady");
}

TEST_F(AnimatorFixture, StateTransitionBeatsAnyStateAndUnmatchedTriggersAreDropped) {
    anim->Play("Pressed");
    anim->SetTrigger("NotReady");
    Step();
    EXPECT_EQ(anim->currentState(), "Idle") << "the transition from the current state wins";
    anim->SetTrigger("Walk");
    Step();
    EXPECT_FALSE(anim->IsTriggerSet("Walk")) << "a trigger without a transition does not linger";
    anim->SetTrigger("Press");
    Step();
    EXPECT_EQ(anim->currentState(), "Pressed");
    // The record keeps Walk too, though it matched no transition.
    EXPECT_EQ(std::vector<std::string>(anim->firedTriggers().begin(), anim->firedTriggers().end()),
              (std::vector<std::string>{"NotReady", "Walk", "Press"}));
}

TEST_F(AnimatorFixture, DisabledAnimatorKeepsItsTriggerAndResetClearsIt) {
    anim->SetEnabled(false);
    anim->SetTrigger("Press");
    // Three frames pass without the disabled animator using the trigger, so it waits and works in
    // the first frame after enabling.
    Step(3);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_TRUE(anim->IsTriggerSet("Press"));
    anim->SetEnabled(true);
    Step();
    EXPECT_EQ(anim->currentState(), "Pressed");
    anim->Play("Idle");
    anim->SetTrigger("Press");
    anim->ResetTrigger("Press");
    Step();
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->Play("NoSuchState");
    EXPECT_EQ(anim->currentState(), "Idle") << "an unknown state is ignored";
}
