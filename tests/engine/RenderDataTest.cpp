// Render-side data: shared materials stay shared until a renderer asks for its own copy,
// renderer bounds follow the transform, and blend-shape weights mix the mesh.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderSettings.h"
#include "engine/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

std::shared_ptr<Mesh> UnitCube() {
    auto m = std::make_shared<Mesh>();
    m->name = "cube";
    // Each bit of i picks the sign of one axis: bit 0 for x, bit 1 for y, bit 2 for z. For i = 5
    // that gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back(
            Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    // Two triangles over vertices 0 to 3, the side at z = -0.5. The bounds come from the vertices,
    // so all eight corners still count, and they must be filled in before the recalculation.
    m->indices = {0, 1, 2, 1, 3, 2};
    m->RecalculateBounds();
    return m;
}

}  // namespace

TEST(RenderMaterial, InstanceIsMadeOnFirstAccessAndLeavesTheSharedOneAlone) {
    Engine engine;
    auto shared = std::make_shared<Material>("Lit", "Tank");
    shared->SetColor(Material::kBaseColor, {0, 1, 0, 1});
    auto* a = NewObject("A")->AddComponent<MeshRenderer>();
    auto* b = NewObject("B")->AddComponent<MeshRenderer>();
    // The same material fills both slots, so a copy made for slot 1 can be told from an untouched
    // slot 0.
    a->SetSharedMaterials({shared, shared});
    b->SetSharedMaterial(shared);

    // This access makes the copy; reading through sharedMaterials does not.
    auto mine = a->material(1);
    EXPECT_NE(mine, shared);
    EXPECT_EQ(a->material(1), mine) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterials()[0], shared) << "other slots stay shared";
    EXPECT_TRUE(a->isInstance(1));
    EXPECT_FALSE(a->isInstance(0));
    mine->SetColor(Material::kEmissionColor, {10, 0, 0, 10});
    EXPECT_FALSE(shared->HasProperty(Material::kEmissionColor));
    EXPECT_EQ(mine->GetColor(Material::kBaseColor), (Color{0, 1, 0, 1})) << "the copy starts equal";

    shared->SetColor({1, 0, 0, 1});
    EXPECT_EQ(b->sharedMaterial()->color(), (Color{1, 0, 0, 1}))
        << "a shared change reaches every user";
    // Still the green set through kBaseColor before the copy was made, so later changes to the
    // shared material do not reach it.
    EXPECT_EQ(mine->color(), (Color{0, 1, 0, 1}));

    // Assigning a new list drops the renderer's own copies. The spare for slot 5 below does not
    // lengthen the list either.
    a->SetSharedMaterials({shared});
    EXPECT_FALSE(a->isInstance(0));
    EXPECT_NE(a->material(5), nullptr) << "a missing slot gives a spare, not a crash";
    EXPECT_EQ(a->materialCount(), 1);
    EXPECT_EQ(shared->GetFloat("_Missing"), 0.f);
}

TEST(RenderMaterial, RendererBoundsFollowTheTransform) {
    Engine engine;
    auto* go = NewObject("Rocket");
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = UnitCube();
    go->transform()->SetPosition(Vec3(10, 0, 0));
    go->transform()->SetLocalScale(Vec3(2, 4, 2));
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    // Extents are half sizes: 0.5 x 4 = 2. After the quarter turn about z this 2 moves to x, and y
    // gets 0.5 x 2 = 1.
    EXPECT_NEAR(b.extents.y, 2, 1e-4f);
    go->transform()->SetLocalEulerAngles(Vec3(0, 0, 90));
    b = r->bounds();
    EXPECT_NEAR(b.extents.x, 2, 1e-4f) << "turned on its side";
    EXPECT_NEAR(b.extents.y, 1, 1e-4f);
}

TEST(RenderMesh, BlendShapeWeightsMixAndValidateMendsBadIndices) {
    Engine engine;
    auto mesh = UnitCube();
    // One offset per vertex, each moving it up by 1 at full weight. Weights are percentages, so 50
    // adds 0.5.
    mesh->blendShapes.push_back({"fill", std::vector<Vec3>(8, Vec3(0, 1, 0)), {}});
    auto* r = NewObject("Fuel")->AddComponent<SkinnedMeshRenderer>();
    r->mesh = mesh;
    r->SetBlendShapeWeight(0, 50);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 50);
    EXPECT_NEAR(r->BlendedVertices()[0].y, 0.f, 1e-5f) << "-0.5 + 0.5";
    // An index without a blend shape is ignored when set and reads as 0.
    r->SetBlendShapeWeight(-1, 10);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(-1), 0);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(7), 0);

    // Adds one whole triangle whose first index, 99, is past the 8 vertices. Validate removes all
    // three indices, back to 6, and empties the uvs because 3 do not match 8 vertices. Its result
    // tells whether the mesh was already sound, hence true the second time.
    mesh->indices.push_back(99);
    mesh->indices.push_back(0);
    mesh->indices.push_back(1);
    mesh->uvs.resize(3);
    EXPECT_FALSE(mesh->Validate());
    EXPECT_EQ(mesh->indices.size(), 6u);
    EXPECT_TRUE(mesh->uvs.empty());
    EXPECT_TRUE(mesh->Validate());
}

TEST(RenderSky, SkyMaterialIsSharedWithTheScene) {
    // The settings are static and belong to no engine, so they are reset before and after to keep
    // the sky out of other tests.
    RenderSettings::Reset();
    auto sky = std::make_shared<Material>("Skybox", "Planet1");
    RenderSettings::skybox = sky;
    RenderSettings::skybox->SetFloat(Material::kRotation, 90);
    EXPECT_EQ(sky->GetFloat(Material::kRotation), 90);
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::skybox, nullptr);
}
