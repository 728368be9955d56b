// The camera rig: the brain picks the highest-priority virtual camera, follow and look-at,
// blends, and noise that repeats exactly and vanishes at zero gain.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/CameraBrain.h"
#include "engine/Engine.h"
#include "engine/VirtualCamera.h"
#include "tests/engine/ExpectNear.h"

using namespace engine;

namespace {

// Runs a camera with a brain on the same object and checks where virtual cameras place it. Vcam
// makes a virtual camera with a position, priority and field of view, and Frame advances the
// engine so that the brain can pick one and write its shot to the real camera. Expectations are
// therefore read from the camera after a frame, not straight after a setting changes. The noise
// test goes without the brain and asks a virtual camera for its states directly.
struct CameraRig : ::testing::Test {
    Engine engine;
    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
    void SetUp() override {
        auto* go = NewObject("Main Camera");
        cam = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // With no blend time a switch is a cut, so one frame is enough to see the new shot. The
        // blend test sets its own value.
        brain->blendTime = 0;
    }
    void Frame(int n = 1) {
        // Steps of 0.02 s make 50 frames one second, which the damping and blend tests count on.
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
    VirtualCamera* Vcam(const char* name, Vec3 pos, int priority, float fov = 60) {
        auto* go = NewObject(name);
        go->transform()->SetPosition(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->lens.fieldOfView = fov;
        return v;
    }
};

}  // namespace

TEST_F(CameraRig, BrainTakesTheHighestPriorityEnabledVirtualCamera) {
    auto* a = Vcam("A", {1, 0, 0}, 10, 40);
    auto* b = Vcam("B", {2, 0, 0}, 12, 75);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    ExpectNear(cam->transform()->position(), {2, 0, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 75);
    // 9 is below A's 10, so the choice must be made anew from current priorities and not kept from
    // the last frame.
    b->priority = 9;
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    ExpectNear(cam->transform()->position(), {1, 0, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    a->SetEnabled(false);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    // Same priority as B, which is the only other one enabled at this point.
    auto* c = Vcam("C", {3, 0, 0}, 9);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), c) << "the most recently enabled wins a tie";
    c->gameObject()->SetActive(false);
    b->gameObject()->SetActive(false);
    // Moved by hand to a place no virtual camera has, so any write by the brain would show.
    cam->transform()->SetPosition({7, 7, 7});
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    ExpectNear(cam->transform()->position(), {7, 7, 7});  // no shot: the camera stays
}

TEST_F(CameraRig, FollowOffsetAndLookAtOffsetTrackTheTarget) {
    auto* rocket = NewObject("Rocket");
    rocket->transform()->SetPosition({0, 10, 0});
    auto* v = Vcam("Flight", {0, 0, 0}, 10);
    v->SetFollow(rocket->transform());
    v->SetLookAt(rocket->transform());
    v->body.followOffset = {0, 2, -10};
    // The aim point is 2.5 above the rocket, at (0, 12.5, 0). Seen from the camera at (0, 12,
    // -10), that is the direction (0, 0.5, 10).
    v->aim.trackedObjectOffset = {0, 2.5f, 0};
    Frame();
    ExpectNear(cam->transform()->position(), {0, 12, -10});
    ExpectNear(cam->transform()->forward(), glm::normalize(Vec3(0, 0.5f, 10)));

    rocket->transform()->SetPosition({3, 50, 0});
    Frame();
    ExpectNear(cam->transform()->position(), {3, 52, -10});
    ExpectNear(cam->transform()->forward(), glm::normalize(Vec3(0, 0.5f, 10)));

    // Dropping the follow keeps the shot where it was; the look-at still turns it.
    v->SetFollow(nullptr);
    // The aim point is now at height 82.5 while the camera stays at 52, which gives the 30.5 in
    // the expected direction.
    rocket->transform()->SetPosition({3, 80, 0});
    Frame();
    ExpectNear(cam->transform()->position(), {3, 52, -10});
    ExpectNear(cam->transform()->forward(), glm::normalize(Vec3(0, 30.5f, 10)));

    // A destroyed target reads as none.
    Destroy(rocket);
    // The rocket is removed at the end of the first frame, so the second is the first one to run
    // without a target.
    Frame(2);
    EXPECT_EQ(v->lookAt(), nullptr);
    ExpectNear(cam->transform()->position(), {3, 52, -10});
}

TEST_F(CameraRig, DampedFollowClosesTheGapOverTime) {
    auto* rocket = NewObject("Rocket");
    auto* v = Vcam("Flight", {0, 0, 0}, 10);
    v->SetFollow(rocket->transform());
    v->body.followOffset = {0, 0, -10};
    v->body.damping = 1;
    Frame();
    ExpectNear(cam->transform()->position(), {0, 0, -10});  // the first frame snaps
    // Opens a gap of 10 that the damped camera has to close; the next frame may cover only part of
    // it.
    rocket->transform()->SetPosition({0, 10, 0});
    Frame();
    const float y1 = cam->transform()->position().y;
    EXPECT_GT(y1, 0);
    EXPECT_LT(y1, 10);
    // One frame has already run since the jump, so 49 more make 50 × 0.02 s = 1 s. With damping 1,
    // about a hundredth of the gap is left by then: 10 - 0.1 = 9.9.
    Frame(49);  // one second in all
    EXPECT_NEAR(cam->transform()->position().y, 9.9f, 0.02f);
}

TEST_F(CameraRig, SwitchBlendsOverTheBlendTime) {
    brain->blendTime = 1;
    Vcam("Desk", {0, 0, 0}, 10, 60);
    // Desk has to be live before Shop appears, otherwise there is no shot to blend from.
    Frame();
    ExpectNear(cam->transform()->position(), {0, 0, 0});
    auto* shop = Vcam("Shop", {10, 0, 0}, 12, 40);
    // 25 × 0.02 s = 0.5 s of a 1 s blend. Halfway, x from 0 to 10 is 5 and the field of view from
    // 60 to 40 is 50.
    Frame(25);  // half the blend
    EXPECT_TRUE(brain->isBlending());
    EXPECT_EQ(brain->activeVirtualCamera(), shop);
    EXPECT_NEAR(cam->transform()->position().x, 5, 1e-3f);
    EXPECT_NEAR(cam->fieldOfView, 50, 1e-3f);
    Frame(25);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(cam->transform()->position(), {10, 0, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
}

TEST_F(CameraRig, NoiseRepeatsExactlyAndIsZeroAtZeroGain) {
    auto run = [](float amplitude, float frequency, uint32_t seed) {
        // Each run gets its own engine and virtual camera, so no time or state carries over from
        // the run before.
        Engine local;
        auto* v = NewObject("Vcam")->AddComponent<VirtualCamera>();
        v->noise.amplitudeGain = amplitude;
        v->noise.frequencyGain = frequency;
        v->noise.seed = seed;
        std::vector<VirtualCamera::State> states;
        for (int i = 0; i < 120; ++i) states.push_back(v->UpdateState(1.f / 60));
        return states;
    };
    const auto a = run(3, 1, 0), b = run(3, 1, 0), other = run(3, 1, 7);
    float maxOffset = 0, maxDiff = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, not within a tolerance: equal settings must give the same bits on
        // every step.
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].rotation, b[i].rotation);
        maxOffset = std::max(maxOffset, glm::length(a[i].position));
        maxDiff = std::max(maxDiff, glm::length(a[i].position - other[i].position));
    }
    EXPECT_GT(maxOffset, 0.01f) << "gain 3 shakes";
    // Each axis is bounded by its amplitude times the gain, so the offset can't be longer than the
    // gain times the length of the amplitude vector. The small extra allows for rounding.
    EXPECT_LE(maxOffset, 3 * glm::length(VirtualCamera::Noise{}.positionAmplitude) + 1e-5f);
    EXPECT_GT(maxDiff, 0.f) << "another seed shakes differently";

    for (const auto& s : run(0, 1, 0)) {
        EXPECT_EQ(s.position, Vec3(0));
        // The identity rotation; this quaternion takes w first.
        EXPECT_EQ(s.rotation, Quat(1, 0, 0, 0));
    }
    const auto frozen = run(2, 0, 0);  // no frequency: the shake holds still
    // The gain is 2, so the offset itself may be nonzero, but it has to be the same in all 120
    // states.
    for (const auto& s : frozen) EXPECT_EQ(s.position, frozen.front().position);
}
