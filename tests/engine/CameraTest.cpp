// Camera conversions between screen, viewport and world, and the main camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "tests/engine/ExpectNear.h"

using namespace engine;

namespace {

// Checks that the camera's conversions agree with one another, with hand-computed points and with
// physics raycasts. The fixture supplies an engine with a 1080 x 1920 screen and one camera, which
// tests move, turn or switch to orthographic before converting points. This helper measures how
// far a point lies from a ray, for the round trip test. The last tests cover how the main camera
// is chosen and input that would divide by zero.
float DistanceToRay(const Ray& r, const Vec3& p) {
    const Vec3 v = p - r.origin;
    // Takes away the part of v that runs along the ray and measures the rest. This holds only for
    // a direction of unit length.
    return glm::length(v - r.direction * glm::dot(v, r.direction));
}

struct CameraFixture : ::testing::Test {
    Engine engine;
    Camera* cam = nullptr;
    void SetUp() override {
        engine.input.SetScreenSize(1080, 1920);
        cam = NewObject("Main Camera")->AddComponent<Camera>();
    }
};
using CameraConversions = CameraFixture;

}  // namespace

TEST_F(CameraConversions, ScreenCentreRayHitsTheObjectInFront) {
    cam->transform()->SetPosition({0, 1, -10});
    auto* box = NewObject("Part")->AddComponent<BoxCollider>();
    box->transform()->SetPosition({0, 1, 0});
    auto* aside = NewObject("Aside")->AddComponent<BoxCollider>();
    aside->transform()->SetPosition({6, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(Vec2(540, 960)), hit));
    EXPECT_EQ(hit.collider, box);
    // The box is one unit deep around z = 0, so its front face is at z = -0.5, 9.5 from the camera
    // at z = -10.
    ExpectNear(hit.point, {0, 1, -0.5f}, 1e-4f);
    EXPECT_NEAR(hit.distance, 9.5f - cam->nearClipPlane, 1e-4f) << "rays start on the near plane";

    // +X is to the right on screen: the right half of the screen sees the box at x = 6.
    const Vec3 s = cam->WorldToScreenPoint({6, 1, 0});
    EXPECT_GT(s.x, 540);
    // Only x and y go into the ray; the z of a screen point is its depth.
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(Vec2(s)), hit));
    EXPECT_EQ(hit.collider, aside);

    cam->transform()->LookAt({6, 1, 0});
    // The same centre pixel as in the first cast now finds the other box, so rays follow the
    // camera's rotation.
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(Vec2(540, 960)), hit));
    EXPECT_EQ(hit.collider, aside);
}

TEST_F(CameraConversions, KnownViewportPoints) {
    // A square screen has aspect 1, so width and height span the same range at a given depth.
    engine.input.SetScreenSize(1000, 1000);
    cam->fieldOfView = 90;  // tan(45) = 1: at depth 5 the view spans -5..5
    struct Case {
        // The viewport's x and y run from 0 to 1 across the screen, and z is the distance in front
        // of the camera. For the world point (1, -2, 2) the view spans -2 to 2, so x is (1 + 2) /
        // 4 = 0.75 and y is 0.
        Vec3 world, viewport;
    } cases[] = {
        {{0, 0, 5}, {0.5f, 0.5f, 5}}, {{5, 5, 5}, {1, 1, 5}},      {{-5, -5, 5}, {0, 0, 5}},
        {{-5, 0, 5}, {0, 0.5f, 5}},   {{1, -2, 2}, {0.75f, 0, 2}},
    };
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport, 1e-5f);
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world, 1e-4f);
        // Pixels are viewport coordinates times the screen size; the factor 1 leaves the depth as
        // it is.
        ExpectNear(cam->WorldToScreenPoint(c.world), c.viewport * Vec3(1000, 1000, 1), 1e-3f);
    }
}

TEST_F(CameraConversions, ScreenAndWorldRoundTripForTurnedCameras) {
    struct Pose {
        Vec3 position, euler;
        bool orthographic;
    } poses[] = {
        {{0, 0, 0}, {0, 0, 0}, false},
        {{2, 3, -8}, {10, -20, 5}, false},
        {{-4, 12, 30}, {35, 180, 0}, false},
        {{1, 2, 3}, {0, 45, 0}, true},
    };
    // The centre, two opposite corners and two points off the axes, where swapped or mirrored
    // coordinates would show.
    const Vec2 pixels[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {1000, 30}};
    const float depths[] = {0.5f, 7, 250};
    for (const Pose& pose : poses) {
        cam->transform()->SetPosition(pose.position);
        cam->transform()->SetEulerAngles(pose.euler);
        cam->orthographic = pose.orthographic;
        for (const Vec2& px : pixels) {
            const Ray ray = cam->ScreenPointToRay(px);
            for (float depth : depths) {
                const Vec3 world = cam->ScreenToWorldPoint(Vec3(px, depth));
                // The tolerance grows with depth, because a tiny error in the ray's angle moves a
                // far point more: 0.0005 at depth 0.5, but 0.25 at 250.
                EXPECT_LT(DistanceToRay(ray, world), 1e-3f * depth)
                    << "the ray passes through the point";
                const Vec3 back = cam->WorldToScreenPoint(world);
                ExpectNear(back, Vec3(px, depth), 2e-2f);
                // The view and projection matrices agree with the conversions.
                const Vec4 clip = cam->projectionMatrix() * cam->viewMatrix() * Vec4(world, 1);
                // The divide by w gives the perspective; the result runs from -1 to 1 across the
                // view.
                const Vec2 ndc = Vec2(clip) / clip.w;
                const Vec3 vp = cam->ScreenToViewportPoint(Vec3(px, depth));
                // Maps the viewport's 0 to 1 onto -1 to 1: pixel x = 1080 is viewport 1 and stays
                // 1, while the centre, 0.5, becomes 0.
                EXPECT_NEAR(ndc.x, vp.x * 2 - 1, 1e-3f);
                EXPECT_NEAR(ndc.y, vp.y * 2 - 1, 1e-3f);
            }
        }
    }
}

TEST_F(CameraConversions, MainPrefersTheNamedCamera) {
    // Named differently from the fixture's camera, so it becomes main only while that one is off.
    auto* other = NewObject("Shop Camera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    other->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::main(), cam);
    // The second camera still exists, but its object is inactive, so it isn't listed.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(CameraConversions, PointInTheCameraPlaneStaysFinite) {
    // The camera stands at the origin, so this point has depth 0, where a plain perspective divide
    // would give infinity.
    const Vec3 s = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    engine.input.screenWidth = 0;  // a broken size from the front-end
    EXPECT_TRUE(std::isfinite(cam->aspect()));
}
