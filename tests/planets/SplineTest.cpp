// The launch arrow's curve and ribbon: the curve passes through its points in local and world
// space, moving a point reshapes it, and the ribbon draws only what a channel's clip range shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Spline.h"
#include "engine/SplineMesh.h"

using engine::Space;
using engine::Vec3;

namespace {

struct Curve : ::testing::Test {
    std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();
    engine::GameObject* go = engine::NewObject("Arrow");
    engine::Spline* spline = go->AddComponent<engine::Spline>();

    void SetUp() override {
        go->transform()->SetPosition(Vec3(10, -2, 1));
        spline->SetPoints({Vec3(0, 0, 0), Vec3(0, 3, 0), Vec3(1, 6, 0), Vec3(3, 9, 0)});
    }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(Curve, PassesThroughItsEndsInLocalAndWorldSpace) {
    ExpectNear(spline->Evaluate(0, Space::Local), Vec3(0, 0, 0));
    ExpectNear(spline->Evaluate(1, Space::Local), Vec3(3, 9, 0));
    ExpectNear(spline->Evaluate(1, Space::World), Vec3(13, 7, 1));
    ExpectNear(spline->GetPointPosition(2, Space::World), Vec3(11, 4, 1));
    // The curve goes through the inner points too, and is not much longer than its legs.
    for (int k : {1, 2}) {
        float nearest = 1e9f;
        for (int i = 0; i <= 2000; ++i)
            nearest = std::min(nearest, glm::length(spline->Evaluate(static_cast<float>(i) / 2000.f,
                                                                     Space::Local) -
                                                    spline->GetPointPosition(k)));
        EXPECT_LT(nearest, 0.02f) << "point " << k;
    }
    const float legs = 3 + glm::length(Vec3(1, 3, 0)) + glm::length(Vec3(2, 3, 0));
    EXPECT_GE(spline->Length(), legs - 1e-3f);
    EXPECT_LT(spline->Length(), legs * 1.1f);
}

TEST_F(Curve, MovingAPointInWorldSpaceReshapesTheCurve) {
    const auto before = spline->version();
    spline->SetPointPosition(3, Vec3(4, 8, 1), Space::World);
    EXPECT_GT(spline->version(), before);
    ExpectNear(spline->GetPointPosition(3, Space::Local), Vec3(-6, 10, 0));
    ExpectNear(spline->Evaluate(1, Space::World), Vec3(4, 8, 1));
    // Out of range: logged, nothing moves.
    spline->SetPointPosition(7, Vec3(0), Space::World);
    EXPECT_EQ(spline->pointCount(), 4);
    ExpectNear(spline->GetPointPosition(9), Vec3(0));
}

TEST_F(Curve, RibbonShowsOnlyTheClippedPartOfEachChannel) {
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    auto* mesh = go->AddComponent<engine::SplineMesh>();
    mesh->spline = spline;
    mesh->meshRenderer = mr;
    engine::SplineMesh::Channel body;
    body.id = 0;
    mesh->AddChannel(body);
    engine::SplineMesh::Channel pulse;
    pulse.id = 8;
    pulse.subMesh = 1;
    pulse.clipStart = pulse.clipEnd = 0;
    mesh->AddChannel(pulse);
    mesh->Rebuild(true);
    EXPECT_GT(mesh->TriangleCount(0), 0);
    EXPECT_EQ(mesh->TriangleCount(8), 0);
    EXPECT_EQ(mr->mesh, mesh->mesh());
    EXPECT_EQ(mr->mesh->GetSubMesh(1).indexCount, 0u);

    mesh->SetClipRange(8, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(mesh->GetClipStart(8), 0.25f);
    mesh->Rebuild();
    EXPECT_GT(mesh->TriangleCount(8), 0);
    // Every vertex of the lit part lies between a quarter and a half of the way along.
    const float halfWidth = pulse.widthStart * 0.5f + 1e-3f;
    const engine::SubMesh sm = mr->mesh->GetSubMesh(1);
    for (uint32_t i = sm.indexStart; i < sm.indexStart + sm.indexCount; ++i) {
        const Vec3 v = mr->mesh->vertices[mr->mesh->indices[i]];
        EXPECT_GE(v.y, spline->Evaluate(0.25f, Space::Local).y - halfWidth);
        EXPECT_LE(v.y, spline->Evaluate(0.5f, Space::Local).y + halfWidth);
    }
    // A range turned inside out shows nothing; values outside 0..1 are clamped.
    mesh->SetClipRange(8, 0.7f, 0.4f);
    mesh->Rebuild();
    EXPECT_EQ(mesh->TriangleCount(8), 0);
    mesh->SetClipRange(8, -3, 9);
    EXPECT_FLOAT_EQ(mesh->GetClipStart(8), 0);
    EXPECT_FLOAT_EQ(mesh->GetClipEnd(8), 1);
}
