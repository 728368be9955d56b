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
#include "game/core/Managers.h"
#include "game/planets/IndicatorCanvas.h"
#include "game/planets/LaunchArrowPlacer.h"
#include "game/planets/PlanetIndicator.h"
#include "game/planets/SplineIndicator.h"
#include "game/ui/Palette.h"

using namespace engine;

namespace {

using ui::Widget;

const Color kArrowBody{1, 0.97f, 0.9f, 0.92f};
const Color kArrowRim{0.1f, 0.16f, 0.34f, 0.6f};
const Color kPulseGlow{1, 0.82f, 0.3f, 0.75f};
const Color kPulseCore{1, 1, 1, 0.95f};
const Color kShadow{0.02f, 0.03f, 0.08f, 0.55f};

Text* IndicatorLabel(RectTransform* rt, float fontSize, Color color) {
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    label->effects = ui::Palette::kOnScene;  // the sky and the garage move behind it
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
        ui::Palette::kGold);
    banner->text = "";

    auto* indicator = holder->gameObject()->AddComponent<PlanetIndicator>();
    indicator->planetIcon = icon;
    indicator->indicatorImage = arrowImage;
    indicator->distanceTxt = distance;
    indicator->nextPlanetText = banner;
}

// The launch arrow, seen from the garage camera, rises from just above the rocket's nose and
// bends toward the side the boosters will tip the rocket to. It stands far behind the rocket, so
// the rocket (and every part of the garage) covers it and it never hides the nose, and its whole
// curve, from the foot to the head, fits into the strip of sky between the nose and the top edge
// of a phone (LaunchArrowPlacer keeps it there as the nose cone grows). Its spline's first two
// points are the straight foot; the game bends the third and moves the tip (arc points are counted
// from the object's position, 8.5 to 11.4 above it). Drawn as a ribbon facing the camera: five body
// segments (the five highlight slots), warm white with a dark rim and a soft edge so it reads on
// any sky, the fifth ending in the head, then the two pulse channels over them (a wide warm glow
// and a thin bright core).
void BuildLaunchArrow() {
    GameObject* pad = Engine::Current().Find("LaunchPad");
    const Vec3 base =
        (pad ? pad->transform()->position() : Vec3(0, -0.2f, 0)) + Vec3(0, 1.8f, 34.5f);
    GameObject* go = NewObject("LaunchArrow");
    go->transform()->SetPosition(base);
    auto* spline = go->AddComponent<Spline>();
    spline->SetPoints({Vec3(0, 5.6f, 0), Vec3(0, 7.0f, 0), Vec3(0, 8.6f, 0), Vec3(0, 11.4f, 0)});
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
    mesh->faceCamera = true;
    mesh->samplesPerUnit = 4;
    // Body: thin at the foot, thicker toward the head; the fifth stretch is mostly head.
    const float cuts[] = {0.f, 0.16f, 0.32f, 0.48f, 0.64f, 1.f};
    for (int i = 0; i < 5; ++i) {
        SplineMesh::Channel c;
        c.id = i;
        c.subMesh = i;
        c.from = cuts[i] + (i > 0 ? 0.015f : 0.f);
        c.to = cuts[i + 1] - (i < 4 ? 0.015f : 0.f);
        c.widthStart = 0.55f + 0.1f * static_cast<float>(i);
        c.widthEnd = c.widthStart + 0.1f;
        c.rim = 0.22f;
        c.rimColor = kArrowRim;
        c.feather = 0.2f;
        if (i == 4) {
            c.head = 0.8f;
            c.headWidth = 2.1f;
        }
        mesh->AddChannel(c);
    }
    SplineMesh::Channel pulse;
    pulse.id = SplineIndicator::kPulseChannelA;
    pulse.subMesh = 5;
    pulse.from = 0;
    pulse.to = 0.8f;
    pulse.widthStart = 0.7f;
    pulse.widthEnd = 1.1f;
    pulse.feather = 0.45f;
    pulse.depth = -0.02f;
    pulse.clipStart = pulse.clipEnd = 0;
    mesh->AddChannel(pulse);
    pulse.id = SplineIndicator::kPulseChannelB;
    pulse.subMesh = 6;
    pulse.widthStart = 0.25f;
    pulse.widthEnd = 0.4f;
    pulse.feather = 0.12f;
    pulse.depth = -0.04f;
    mesh->AddChannel(pulse);

    // Placed again whenever the nose or the garage camera moves (this position is the one of the
    // first rocket's nose).
    go->AddComponent<LaunchArrowPlacer>();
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
