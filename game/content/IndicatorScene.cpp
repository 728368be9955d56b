#include "game/content/IndicatorScene.h"

#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Spline.h"
#include "engine/SplineMesh.h"
#include "engine/Text.h"
#include "game/content/UiLayout.h"
#include "game/flow/Managers.h"
#include "game/planets/IndicatorCanvas.h"
#include "game/planets/PlanetIndicator.h"
#include "game/planets/SplineIndicator.h"

using namespace engine;

namespace {

using ui::Widget;

const Color kArrowBody{0.55f, 0.85f, 1, 0.78f};
const Color kPulseGlow{1, 0.95f, 0.7f, 0.55f};
const Color kPulseCore{1, 1, 1, 0.95f};
const Color kShadow{0.02f, 0.03f, 0.08f, 0.55f};

Text* IndicatorLabel(RectTransform* rt, float fontSize, Color color) {
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

Image* IndicatorPicture(RectTransform* rt, const std::string& sprite, Color color) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    image->preserveAspect = sprite.rfind("icon/", 0) == 0;
    return image;
}

// The planet arrow sits on the left of the upper third (the pointer canvas has no rect of its
// own, so positions count from the screen's centre), below the altitude panel, beside the heat
// alert and clear of the rocket and the thumb: the planet's icon with the arrow circling it
// toward the planet, the distance beside it; the banner is centred on the screen under them.
void BuildPlanetArrow(Transform* canvas) {
    RectTransform* root =
        Widget("PlanetArrow", canvas, Vec2(0.5f, 0.5f), Vec2(-380, 340), Vec2(360, 420));
    auto* animator = root->gameObject()->AddComponent<Animator>();
    animator->AddState("Idle");
    animator->AddState("PlanetIndicatorActive", 2.5f, "Idle");
    animator->SetDefaultState("Idle");

    RectTransform* holder =
        Widget("PlanetIndicator", root->transform(), Vec2(0.5f, 0.5f), Vec2(0, 60), Vec2(300, 300));
    IndicatorPicture(
        Widget("Halo", holder->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(190, 190)), "glow",
        Color{0.5f, 0.7f, 1, 0.35f});
    Image* icon = IndicatorPicture(
        Widget("Icon", holder->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(130, 130)),
        "icon/planet/1", Color::White());
    // The arrow's pivot lies at the icon's centre, so turning it swings the arrow around the icon.
    RectTransform* arrow = Widget("Arrow", holder->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0),
                                  Vec2(70, 70), Vec2(0.5f, -1.0f));
    Image* arrowImage = IndicatorPicture(arrow, "arrow", PlanetIndicator::kRed);

    RectTransform* distBg =
        Widget("DistanceBack", holder->transform(), Vec2(0.5f, 0.5f), Vec2(175, 0), Vec2(170, 60));
    IndicatorPicture(distBg, "rounded", kShadow);
    Text* distance = IndicatorLabel(
        Widget("Distance", holder->transform(), Vec2(0.5f, 0.5f), Vec2(175, 0), Vec2(170, 60)), 40,
        Color::White());
    Text* banner = IndicatorLabel(
        Widget("NextPlanet", root->transform(), Vec2(0.5f, 0), Vec2(380, 40), Vec2(520, 120)), 44,
        Color{1, 0.86f, 0.3f, 1});
    banner->text = "";

    auto* indicator = holder->gameObject()->AddComponent<PlanetIndicator>();
    indicator->planetIcon = icon;
    indicator->indicatorImage = arrowImage;
    indicator->distanceTxt = distance;
    indicator->nextPlanetText = banner;
}

// The curved launch arrow stands on the pad just in front of the rocket, see-through: five body
// segments (the five highlight slots), the last with the head, and the two pulse channels drawn
// over them.
void BuildLaunchArrow() {
    GameObject* pad = Engine::Current().Find("LaunchPad");
    const Vec3 base =
        (pad ? pad->transform()->position() : Vec3(0, -0.2f, 0)) + Vec3(0, 0.4f, -1.6f);
    GameObject* go = NewObject("LaunchArrow");
    go->transform()->SetPosition(base);
    auto* spline = go->AddComponent<Spline>();
    spline->SetPoints({Vec3(0, 0, 0), Vec3(0, 3.6f, 0), Vec3(0, 7.2f, 0), Vec3(0, 11.4f, 0)});
    auto* renderer = go->AddComponent<MeshRenderer>();
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 5; ++i) {
        auto m = std::make_shared<Material>("Unlit", "launch_arrow_" + std::to_string(i));
        m->SetColor(Material::kBaseColor, kArrowBody);
        mats.push_back(m);
    }
    auto glow = std::make_shared<Material>("Unlit", "launch_arrow_pulse_glow");
    glow->SetColor(Material::kBaseColor, kPulseGlow);
    auto core = std::make_shared<Material>("Unlit", "launch_arrow_pulse_core");
    core->SetColor(Material::kBaseColor, kPulseCore);
    mats.push_back(glow);
    mats.push_back(core);
    renderer->SetSharedMaterials(std::move(mats));

    auto* mesh = go->AddComponent<SplineMesh>();
    mesh->spline = spline;
    mesh->meshRenderer = renderer;
    // Body: the first stretch starts inside the rocket, the fifth carries the head.
    const float cuts[] = {0.f, 0.3f, 0.47f, 0.62f, 0.76f, 1.f};
    for (int i = 0; i < 5; ++i) {
        SplineMesh::Channel c;
        c.id = i;
        c.subMesh = i;
        c.from = cuts[i] + (i > 0 ? 0.008f : 0.f);
        c.to = cuts[i + 1] - 0.008f;
        c.widthStart = 0.3f + 0.06f * static_cast<float>(i);
        c.widthEnd = c.widthStart + 0.06f;
        if (i == 4) {
            c.head = 0.55f;
            c.headWidth = 1.5f;
        }
        mesh->AddChannel(c);
    }
    SplineMesh::Channel pulse;
    pulse.id = SplineIndicator::kPulseChannelA;
    pulse.subMesh = 5;
    pulse.from = 0;
    pulse.to = 0.88f;
    pulse.widthStart = pulse.widthEnd = 0.8f;
    pulse.depth = -0.02f;
    pulse.clipStart = pulse.clipEnd = 0;
    mesh->AddChannel(pulse);
    pulse.id = SplineIndicator::kPulseChannelB;
    pulse.subMesh = 6;
    pulse.widthStart = pulse.widthEnd = 0.3f;
    pulse.depth = -0.04f;
    mesh->AddChannel(pulse);

    auto* arrow = go->AddComponent<SplineIndicator>();
    arrow->mr = renderer;
    arrow->spline = spline;
    arrow->splineMesh = mesh;
    arrow->eachDelay = 0.08f;
    arrow->loopDelay = 0.15f;
}

}  // namespace

void BuildIndicators(InstanceManager::Managers&, Transform* indicatorCanvas) {
    if (!indicatorCanvas) {
        Log::Error("BuildIndicators: no indicator canvas; no pointers built");
        return;
    }
    auto* canvas = indicatorCanvas->gameObject()->AddComponent<IndicatorCanvas>();
    canvas->canvas = indicatorCanvas->gameObject()->GetComponent<Canvas>();
    canvas->canvasGroup = indicatorCanvas->gameObject()->GetComponent<CanvasGroup>();
    BuildPlanetArrow(indicatorCanvas);
    BuildLaunchArrow();
}
