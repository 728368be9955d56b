/*
 * Builds a small fixed scene that exercises the renderer: procedural meshes, particles, a trail, a
 * sky and a canvas. The helpers at the top create objects with their components already set, and
 * Build places them by hand-picked coordinates. BuildDemoScene hands Build to the engine as a
 * scene callback, so the objects come into being through the engine's scene loading. Ownership of
 * meshes and materials is by shared_ptr, while objects and components are handled through raw
 * pointers.
 */
#include "app/desktop/DemoScene.h"

#include <cmath>
#include <memory>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/RenderSettings.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Text.h"
#include "engine/TrailRenderer.h"

using namespace engine;

namespace {

// Unit cube centred on the origin. Each face has its own four vertices, 24 in all, because a
// corner shared between faces could hold only one normal and the edges would shade as if rounded.
std::shared_ptr<Mesh> Cube() {
    auto m = std::make_shared<Mesh>();
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& f : n) {
        // The helper axis must not be parallel to the normal, or the cross product would be zero
        // and the face would collapse. The Y faces therefore use X and the other four use Y.
        Vec3 u = std::abs(f.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(f, u);
        const auto base = static_cast<uint32_t>(m->vertices.size());
        for (int k = 0; k < 4; ++k) {
            float a = (k == 0 || k == 3) ? -0.5f : 0.5f, b = (k < 2) ? -0.5f : 0.5f;
            // For f = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1), so k = 0 gives (0.5, -0.5,
            // -0.5). The four corners go round the face in order, which lets the two triangles
            // below split it along the diagonal from 0 to 2.
            m->vertices.push_back(f * 0.5f + u * a + v * b);
            m->normals.push_back(f);
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->RecalculateBounds();
    return m;
}

// Sphere of diameter 1 made of rings from pole to pole. Both loops include their end value, so the
// first and last column coincide at the seam and the defaults give 25 * 33 = 825 vertices.
std::shared_ptr<Mesh> Sphere(int rings = 24, int segments = 32) {
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            float th = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings),
                  ph = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 p(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
            m->vertices.push_back(p * 0.5f);
            m->normals.push_back(p);
            // Banded colours like a planet.
            float band = 0.5f + 0.5f * std::sin(th * 9);
            m->colors.push_back({0.9f - 0.3f * band, 0.7f + 0.1f * band, 0.5f + 0.4f * band, 1});
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // A row holds segments + 1 vertices, so b lies directly below a on the next ring: with
            // 32 segments, a = 0 gives b = 33.
            uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m->RecalculateBounds();
    return m;
}

// Gives each object its own material, so meshes can be shared while colours stay independent. With
// skinned set, the returned pointer really refers to a SkinnedMeshRenderer.
MeshRenderer* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, Vec3 pos, Vec3 scale,
                      Color base, Color emission = Color::Black(), bool skinned = false) {
    GameObject* go = NewObject(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    MeshRenderer* r =
        skinned ? go->AddComponent<SkinnedMeshRenderer>() : go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    auto mat = std::make_shared<Material>("Toon", name);
    mat->SetColor(Material::kBaseColor, base);
    mat->SetColor(Material::kEmissionColor, emission);
    mat->SetColor(Material::kFlatRimColor, {1, 1, 1, 0.5f});
    r->SetSharedMaterial(mat);
    return r;
}

RectTransform* Widget(const char* name, Transform* parent, Vec2 pos, Vec2 size) {
    GameObject* go = NewObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

Text* Label(const char* name, Transform* parent, Vec2 pos, Vec2 size, const char* text,
            float fontSize, Color color = Color::White()) {
    auto* rt = Widget(name, parent, pos, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    // Text must not catch touches meant for what lies under it: the buy label covers 380x140 of
    // its 400x150 button.
    t->raycastTarget = false;
    return t;
}

void Build() {
    auto sky = std::make_shared<Material>("Skybox", "Sky");
    sky->SetColor(Material::kTint, {0.35f, 0.62f, 1.0f, 1});
    sky->SetFloat(Material::kRotation, 30);
    RenderSettings::skybox = sky;

    GameObject* cam = NewObject("Main Camera");
    cam->AddComponent<Camera>()->fieldOfView = 50;
    cam->transform()->SetPosition({0, 3, -10});
    // Aim only after the position is set, since the direction depends on it.
    cam->transform()->LookAt({0, 1.2f, 0});

    GameObject* sun = NewObject("Sun");
    sun->transform()->SetRotation(Euler(50, -30, 0));
    sun->AddComponent<Light>()->intensity = 0.9f;

    auto cube = Cube();
    // The desk is 0.5 high and centred at -0.25, so its top is at y = 0 and the unit cubes centred
    // at 0.5 stand on it.
    AddMesh("Desk", cube, {0, -0.25f, 0}, {7, 0.5f, 4}, {0.95f, 0.75f, 0.45f, 1});
    AddMesh("Red Part", cube, {-2, 0.5f, -0.5f}, {1, 1, 1}, {1, 0.35f, 0.3f, 1});
    AddMesh("Highlighted", cube, {0, 0.5f, -0.5f}, {1, 1, 1}, {0.3f, 0.8f, 0.4f, 1},
            {0.25f, 0.5f, 0.1f, 1});
    AddMesh("Planet", Sphere(), {2.2f, 1.2f, 0.5f}, {2, 2, 2}, Color::White());
    // A fuel column: the blend shape lowers its top by the fill that is gone.
    auto column = Cube();
    BlendShape drain{"Fill", {}, {}};
    for (const Vec3& v : column->vertices)
        drain.deltaVertices.push_back(v.y > 0 ? Vec3(0, -0.9f, 0) : Vec3(0));
    column->blendShapes.push_back(drain);
    // The downcast is valid only because the last argument asks AddMesh for a skinned renderer.
    auto* fuel = static_cast<SkinnedMeshRenderer*>(AddMesh("Fuel", column, {-1.0f, 1.2f, 1.0f},
                                                           {0.6f, 2.4f, 0.6f}, {0.2f, 0.7f, 1, 1},
                                                           {0, 0.1f, 0.2f, 1}, true));
    fuel->SetBlendShapeWeight(0, 40);
    AddMesh("Glass", Sphere(12, 16), {-0.9f, 2.4f, -1}, {1.2f, 1.2f, 1.2f}, {1, 1, 1, 0.4f});

    GameObject* flame = NewObject("Flame");
    // Just above the red part, whose top is at y = 1.
    flame->transform()->SetPosition({-2, 1.1f, -0.5f});
    flame->transform()->SetRotation(Euler(-90, 0, 0));
    auto* ps = flame->AddComponent<ParticleSystem>();
    ps->main.startColor = {1, 0.6f, 0.2f, 0.9f};
    ps->main.startLifetime = 1.2f;
    ps->main.startSpeed = 2;
    ps->main.startSize = 0.5f;
    // At 40 a second living 1.2 seconds each, about 48 particles are alive at once.
    ps->emission.rateOverTime = 40;
    ps->main.simulationSpace = SimulationSpace::World;

    GameObject* trail = NewObject("Trail");
    auto* tr = trail->AddComponent<TrailRenderer>();
    tr->width = 0.25f;
    tr->time = 2;
    tr->color = {1, 1, 1, 0.8f};
    for (int i = 0; i <= 20; ++i) {
        trail->transform()->SetPosition({-3 + static_cast<float>(i) * 0.3f,
                                         3.2f + std::sin(static_cast<float>(i) * 0.5f) * 0.4f, 1});
        // No frame runs inside this loop, so the trail is updated by hand after each of the 21
        // moves to take in the whole wave from x = -3 to 3.
        tr->LateUpdate();
    }

    GameObject* canvasGo = NewObject("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<RectTransform>();
    Transform* root = canvasGo->transform();
    auto* panel = Widget("Panel", root, {0, -700}, {960, 360});
    panel->gameObject()->AddComponent<Image>()->color = {0.1f, 0.15f, 0.3f, 0.85f};
    Label("Title", panel->transform(), {0, 110}, {900, 100},
          "<b>轨道车库</b> <size=40><color=#FFD84A>演示</color></size>", 64);
    auto* buy = Widget("Buy Button", panel->transform(), {-200, -60}, {400, 150});
    buy->gameObject()->AddComponent<Image>()->color = {0.3f, 0.8f, 0.35f, 1};
    buy->gameObject()->AddComponent<Button>();
    Label("Buy Label", buy->transform(), {0, 0}, {380, 140}, "点击购买\n<size=36>等级 5</size>",
          52);
    auto* coin = Widget("Coin", panel->transform(), {140, -60}, {110, 110});
    coin->gameObject()->AddComponent<Image>()->sprite = "coin";
    Label("Money", panel->transform(), {330, -60}, {260, 110}, "1.23K", 56, {1, 0.9f, 0.3f, 1});

    auto* bar = Widget("Fuel Bar", root, {0, 820}, {800, 60});
    bar->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.35f};
    // As large as the bar behind it; the fill amount decides how much shows, here 0.65 of 800, or
    // 520 units.
    auto* fill = Widget("Fill", bar->transform(), {0, 0}, {800, 60});
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->color = {1, 0.55f, 0.15f, 1};
    fillImage->type = ImageType::Filled;
    fillImage->SetFillAmount(0.65f);

    auto* ring = Widget("Ring", root, {-380, 600}, {160, 160});
    auto* ringImage = ring->gameObject()->AddComponent<Image>();
    ringImage->sprite = "circle";
    ringImage->color = {1, 1, 1, 0.9f};
    ringImage->type = ImageType::Filled;
    ringImage->fillMethod = FillMethod::Radial360;
    ringImage->fillOrigin = 2;
    // Seven tenths of a full turn, 252 degrees.
    ringImage->SetFillAmount(0.7f);
    const char* sprites[] = {"diamond", "star", "hand", "arrow", "icon/booster/5"};
    // The count must match the array. Widgets 110 wide at steps of 130 leave gaps of 20, and each
    // name serves as both object name and sprite.
    for (int i = 0; i < 5; ++i)
        Widget(sprites[i], root, {-160 + static_cast<float>(i) * 130.f, 600}, {110, 110})
            ->gameObject()
            ->AddComponent<Image>()
            ->sprite = sprites[i];
}

}  // namespace

// The desktop program calls this on its loader thread while the window is still being created, so
// nothing in Build may touch GL or the window.
void BuildDemoScene(engine::Engine& engine) {
    engine.RegisterScene(0, "Demo", Build);
    engine.LoadScene(0);
}
