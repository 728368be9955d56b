// Light rigid bodies: gravity, explosion pushes, torque and mass checks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"

using namespace engine;

namespace {
// Each test gets its own Engine, so bodies and gravity changes from one test don't reach the next.
// NewObject takes no engine argument, and this member is alive before any Body call.
struct RigidbodyMotion : ::testing::Test {
    Engine engine;
    // One frame of 0.02 s is exactly one physics step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
    // The position is set before the Rigidbody is added, so the body already stands at pos when it
    // first exists.
    Rigidbody* Body(Vec3 pos) {
        auto* go = NewObject("Piece");
        go->transform()->SetPosition(pos);
        return go->AddComponent<Rigidbody>();
    }
};
}  // namespace

TEST_F(RigidbodyMotion, GravityFallsAndKinematicOrWeightlessOrDisabledBodiesStay) {
    auto* falling = Body({0, 100, 0});
    auto* kinematic = Body({1, 100, 0});
    kinematic->isKinematic = true;
    auto* weightless = Body({2, 100, 0});
    weightless->useGravity = false;
    auto* off = Body({3, 100, 0});
    off->SetEnabled(false);
    Step(50);  // one second
    // 50 steps of 9.81 * 0.02 add up to 9.81.
    EXPECT_NEAR(falling->velocity.y, -9.81f, 1e-3f);
    const float fallen = 100 - falling->transform()->position().y;
    // The exact fall is 4.905. Updating velocity before position gives 9.81 * 0.02² * (1 + ... +
    // 50) = 5.003, which is 2% more. Moving first would give 4.807 and fail here.
    EXPECT_GT(fallen, 0.5f * 9.81f - 1e-3f);                  // never slower than the exact fall
    EXPECT_LT(fallen, 0.5f * 9.81f * (1.f + 0.02f) + 1e-3f);  // and at most one step ahead of it
    EXPECT_FLOAT_EQ(kinematic->transform()->position().y, 100);
    EXPECT_FLOAT_EQ(weightless->transform()->position().y, 100);
    EXPECT_FLOAT_EQ(off->transform()->position().y, 100);

    // Velocity is cleared so the old fall doesn't count; an existing body must pick up the new
    // gravity.
    engine.physics().gravity = {0, -1, 0};
    falling->velocity = {0, 0, 0};
    Step(50);
    EXPECT_NEAR(falling->velocity.y, -1, 1e-4f);
}

TEST_F(RigidbodyMotion, ExplosionPushesAwayFromCentreWeakerFartherAndNotBeyondRadius) {
    const Vec3 centre(1, 2, 3);
    // Offsets are listed by growing distance (2, 5, 5.39, 8, 12), because the loop expects each
    // speed to be below the last.
    struct Case {
        Vec3 offset;
        bool pushed;
    } cases[] = {
        {{2, 0, 0}, true},  {{0, 5, 0}, true},   {{-3, -4, -2}, true},
        {{0, 0, -8}, true}, {{0, 12, 0}, false},
    };
    float lastSpeed = 1e9f;
    for (const Case& c : cases) {
        auto* b = Body(centre + c.offset);
        b->useGravity = false;
        b->SetMass(2);
        b->AddExplosionForce(30, centre, 10);
        Step();
        const float speed = glm::length(b->velocity);
        if (!c.pushed) {
            EXPECT_EQ(speed, 0) << "outside the radius";
            // Leaving here also avoids normalizing a zero velocity, which would give NaN.
            continue;
        }
        const float d = glm::length(c.offset);
        // Force falls off linearly to zero at the radius. At distance 2: 30 * 0.8 / 2 kg * 0.02 s
        // = 0.24.
        EXPECT_NEAR(speed, 30 * (1 - d / 10) / 2 * 0.02f, 1e-4f);
        EXPECT_GT(glm::dot(glm::normalize(b->velocity), glm::normalize(c.offset)), 0.9999f)
            << "straight away";
        EXPECT_LT(speed, lastSpeed) << "farther pieces get less";
        lastSpeed = speed;
        b->gameObject()->SetActive(false);
    }
    // Lowering the centre lifts a piece beside it; radius 0 pushes at any distance.
    auto* beside = Body(centre + Vec3(5, 0, 0));
    beside->useGravity = false;
    // With the centre 2 lower, the push runs along (5, 2, 0), hence both x and y. An impulse shows
    // in velocity without a Step.
    beside->AddExplosionForce(30, centre, 10, 2, ForceMode::Impulse);
    EXPECT_GT(beside->velocity.y, 0);
    EXPECT_GT(beside->velocity.x, 0);
    auto* far = Body(centre + Vec3(0, 0, 500));
    far->AddExplosionForce(3, centre, 0, 0, ForceMode::VelocityChange);
    EXPECT_NEAR(far->velocity.z, 3, 1e-5f);
}

TEST_F(RigidbodyMotion, TorqueTurnsTheBodyAboutItsAxis) {
    auto* b = Body({0, 0, 0});
    b->useGravity = false;
    b->angularDrag = 0;
    b->AddTorque({0, 1, 0}, ForceMode::Impulse);  // 1 rad/s for a unit mass
    // angularVelocity is in degrees per second, so 1 rad/s reads as about 57.3.
    EXPECT_NEAR(b->angularVelocity.y, kRad2Deg, 1e-3f);
    Step(10);
    EXPECT_NEAR(b->transform()->eulerAngles().y, 0.2f * kRad2Deg, 1e-2f);
    EXPECT_NEAR(b->transform()->position().y, 0, 1e-6f);

    b->angularVelocity = {0, 0, 0};
    b->transform()->SetRotation(Euler(0, 90, 0));
    // 1000 is far above the limit, so the next Step must cut the length down to maxAngularVelocity
    // while keeping the axis.
    b->AddRelativeTorque({0, 0, 1000}, ForceMode::VelocityChange);  // local z is world x here
    Step();
    EXPECT_NEAR(glm::length(b->angularVelocity), b->maxAngularVelocity, 1e-2f) << "spin is capped";
    EXPECT_GT(std::abs(b->angularVelocity.x), 0.999f * b->maxAngularVelocity);
}

TEST_F(RigidbodyMotion, MassMustBePositive) {
    auto* b = Body({0, 0, 0});
    b->SetMass(4);
    b->SetMass(0);
    b->SetMass(-1);
    // NaN fails every ordered comparison, so a plain "mass <= 0" test would let it through.
    b->SetMass(std::nanf(""));
    EXPECT_EQ(b->mass(), 4);
    // 8 / 4 = 2 shows that the kept mass is also the one used for motion.
    b->AddForce({8, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(b->velocity.x, 2, 1e-6f);
}
