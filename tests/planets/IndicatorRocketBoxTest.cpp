// The rocket's box on screen that a collectable's pointer rings: it follows the camera, the
// rocket and its parts from one call to the next, whichever pointer asks, as a fresh
// projection of every shown renderer would.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "game/flight/RocketController.h"
#include "game/planets/Indicator.h"

using engine::Rect;
using engine::Vec3;

namespace {

struct RocketBox : ::testing::Test {
    engine::Engine eng;
    engine::Camera* cam = nullptr;
    RocketController* rocket = nullptr;
    engine::GameObject* nose = nullptr;
    Indicator* first = nullptr;
    Indicator* second = nullptr;

    void SetUp() override {
        eng.input.screenWidth = 390;
        eng.input.screenHeight = 844;
        engine::GameObject* camGo = engine::NewObject("Main Camera");
        cam = camGo->AddComponent<engine::Camera>();
        camGo->transform()->SetPosition(Vec3(0, 0, -20));
        auto cube = std::make_shared<engine::Mesh>();
        cube->vertices = {Vec3(-1, -1, -1), Vec3(1, 1, 1)};
        cube->RecalculateBounds();
        engine::GameObject* body = engine::NewObject("Rocket");
        body->AddComponent<engine::MeshRenderer>()->mesh = cube;
        rocket = body->AddComponent<RocketController>();
        nose = engine::NewObject("Nose", body->transform());
        nose->AddComponent<engine::MeshRenderer>()->mesh = cube;
        nose->transform()->SetLocalPosition(Vec3(0, 2, 0));
        first = engine::NewObject("First")->AddComponent<Indicator>();
        second = engine::NewObject("Second")->AddComponent<Indicator>();
        first->_rocket = second->_rocket = rocket;
    }
    // What the pointer sees, asked once by each pointer in turn.
    Rect Seen() {
        Rect a, b;
        EXPECT_TRUE(first->RocketScreenBox(a));
        EXPECT_TRUE(second->RocketScreenBox(b));
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        return a;
    }
};

}  // namespace

TEST_F(RocketBox, FollowsTheCameraTheRocketAndItsPartsBetweenCalls) {
    const Rect start = Seen();
    EXPECT_GT(start.height, start.width);  // the nose stands on the body

    cam->transform()->SetPosition(Vec3(0, 0, -40));  // farther: smaller
    const Rect far = Seen();
    EXPECT_LT(far.height, start.height);

    cam->fieldOfView = 30;  // narrower: larger again
    EXPECT_GT(Seen().height, far.height);

    rocket->transform()->SetPosition(Vec3(3, 0, 0));
    EXPECT_GT(Seen().center().x, far.center().x);

    const Rect withNose = Seen();
    nose->SetActive(false);  // a part taken off leaves the box
    EXPECT_LT(Seen().height, withNose.height);
    nose->SetActive(true);
    nose->transform()->SetLocalPosition(Vec3(0, 4, 0));  // a part moved on the rocket
    EXPECT_GT(Seen().height, withNose.height);
}
