/*
 * Sets up the collectable manager with everything it needs to create items and their pointers
 * later. BuildCollectables makes the manager object at once, but hands it prefabs, which are
 * callables that build an object tree under a given parent each time they are called. ItemTemplate
 * makes one such callable per collectable type and PointerTemplate makes the one for the pointer.
 * Tuning values are copied into the callables, so changing the tuning afterwards does not reach
 * them. MeshId and ItemName keep the ids and object names of items and pointer icons in step.
 */
#include "game/content/CollectableScene.h"

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/CollectableContent.h"
#include "game/content/GameAssets.h"
#include "game/content/UiLayout.h"
#include "game/core/Managers.h"
#include "game/flight/Collectable.h"
#include "game/flight/CollectableManagerSecond.h"
#include "game/planets/Indicator.h"
#include "render/mesh/MeshLibrary.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

// The id serves twice: as the mesh of the item and, behind "icon/", as the sprite in the pointer,
// so a star uses "collectable/star" and "icon/collectable/star". LootBox leaves the switch and
// shares the final return with any value outside the enum. A new type needs a case here and in
// ItemName, or it will look like a loot box.
const char* MeshId(CollectableType type) {
    switch (type) {
        case CollectableType::VipLootBox:
            return "collectable/vipbox";
        case CollectableType::Star:
            return "collectable/star";
        case CollectableType::LootBox:
            break;
    }
    return "collectable/lootbox";
}

const char* ItemName(CollectableType type) {
    switch (type) {
        case CollectableType::VipLootBox:
            return "VipLootBox";
        case CollectableType::Star:
            return "Star";
        case CollectableType::LootBox:
            break;
    }
    return "LootBox";
}

// Only the type and three numbers are captured, by value, so the returned callable does not depend
// on `tuning` still existing when an item is spawned.
engine::Prefab ItemTemplate(CollectableType type, const CollectableTuning& tuning) {
    const float scale = tuning.itemScale;
    const float approachDistance = tuning.approachDistance;
    const float approachSeconds = tuning.approachSeconds;
    return [type, scale, approachDistance, approachSeconds](Transform* parent) {
        GameObject* go = engine::NewObject(ItemName(type), parent);
        // The scale goes on the root and the mesh on a child, so the model inherits it: with the
        // default 3 the mesh is drawn at three times its own size.
        go->transform()->SetLocalScale(Vec3(scale));
        auto* item = go->AddComponent<Collectable>();
        item->collectableType = type;
        item->isSecond = false;
        item->approachDistance = approachDistance;
        item->approachSeconds = approachSeconds;
        GameObject* model = engine::NewObject("Model", go->transform());
        model->AddComponent<engine::MeshRenderer>()->mesh = render::MeshLibrary::Get(MeshId(type));
        return go;
    };
}

// Returns the image so that the caller can store it in the Indicator or change a setting, as the
// distance pill does with preserveAspect.
engine::Image* CollectablePicture(engine::RectTransform* rt, const std::string& sprite,
                                  Color color) {
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    img->preserveAspect = true;
    return img;
}

// The pointer: a tinted disc with the item's icon, an arrow turning toward the item and the
// distance below; a green glow in the world at the ring point while on course.
engine::Prefab PointerTemplate(const CollectableTuning& tuning) {
    const float size = tuning.pointerSize;
    const float ring = tuning.ringRadius;
    // `tuning` is a reference parameter, but naming it in the capture list copies the whole
    // struct, path lists included. Capturing by reference would dangle, because the callable is
    // stored in the manager and runs after the caller's tuning may be gone.
    return [size, ring, tuning](Transform* parent) {
        // The sizes and offsets of the parts below are fractions of `size`, so pointerSize scales
        // the pointer as a whole. With the default 150 the back disc is 126 wide, the icons 99 and
        // the pill 157.5 by 54.
        engine::RectTransform* root = ui::Widget("CollectableIndicator", parent, Vec2(0.5f, 0.5f),
                                                 Vec2(0, 0), Vec2(size, size));
        GameObject* go = root->gameObject();
        auto* pointer = go->AddComponent<Indicator>();
        pointer->yOffset = ring;
        pointer->ringMargin = tuning.pointerMargin;
        pointer->ringMinRadius = tuning.pointerMinRadius;
        pointer->safeTop = tuning.safeTop;
        pointer->safeBottom = tuning.safeBottom;
        pointer->keepOut = tuning.pointerKeepOut;
        pointer->keepOutSkip = tuning.pointerKeepOutSkip;
        pointer->collect = tuning.collect;
        // The names cross over: the loosest aim is the smallest cosine and so the minimum. By
        // default that is 0.95, about 18 degrees off the nose, against 0.999, about 2.6 degrees,
        // for the maximum. CollectableContent::Parse keeps them in this order.
        pointer->minDotTolerance = tuning.aimLoosest;
        pointer->maxDotTolerance = tuning.aimStrictest;
        pointer->popupCanvasGroup = go->AddComponent<engine::CanvasGroup>();
        // Neither this group nor the one on the inner canvas blocks raycasts, so the pointer does
        // not take touches meant for controls beneath it.
        pointer->popupCanvasGroup->blocksRaycasts = false;

        engine::RectTransform* body = ui::Stretch("Canvas", root->transform());
        pointer->canvas = body->gameObject()->AddComponent<engine::Canvas>();
        pointer->canvasGroup = body->gameObject()->AddComponent<engine::CanvasGroup>();
        pointer->canvasGroup->blocksRaycasts = false;

        // The pivot shares the disc's centre while the arrow sits 0.62 of the size above it, 93 at
        // size 150. Turning the pivot therefore swings the arrow around the disc and keeps it
        // pointing outward.
        engine::RectTransform* pivot = ui::Stretch("ArrowPivot", body->transform());
        pointer->arrowPivot = pivot->transform();
        pointer->_indicatorImg =
            CollectablePicture(ui::Widget("Arrow", pivot->transform(), Vec2(0.5f, 0.5f),
                                          Vec2(0, size * 0.62f), Vec2(size * 0.45f, size * 0.45f)),
                               "arrow", Indicator::kWrongColor);
        pointer->ringImg = CollectablePicture(
            ui::Widget("Ring", body->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(size, size)),
            "ring",
            Color{Indicator::kWrongColor.r, Indicator::kWrongColor.g, Indicator::kWrongColor.b,
                  0.95f});
        CollectablePicture(ui::Widget("Back", body->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0),
                                      Vec2(size * 0.84f, size * 0.84f)),
                           "circle", Color{0.06f, 0.08f, 0.16f, 0.72f});
        // One icon per type is stacked at the same spot. The order matches the prefabs in
        // BuildCollectables, so an index means the same type in both lists; change the two
        // together.
        for (CollectableType type :
             {CollectableType::LootBox, CollectableType::VipLootBox, CollectableType::Star}) {
            engine::RectTransform* icon =
                ui::Widget(std::string("Icon") + ItemName(type), body->transform(),
                           Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(size * 0.66f, size * 0.66f));
            pointer->collectableImages.push_back(
                CollectablePicture(icon, std::string("icon/") + MeshId(type), Color::White()));
        }
        // The distance sits on a dark pill so it reads over the white rocket body and the sky.
        engine::RectTransform* pill =
            ui::Widget("DistanceBack", body->transform(), Vec2(0.5f, 0.5f), Vec2(0, -size * 0.7f),
                       Vec2(size * 1.05f, size * 0.36f));
        // The pill has to fill its wide rectangle, so it undoes the aspect setting that
        // CollectablePicture turns on.
        CollectablePicture(pill, "rounded", Color{0.06f, 0.08f, 0.16f, 0.78f})->preserveAspect =
            false;
        // The label is a sibling of the pill with the same centre and height but more width, 270
        // against 157.5 at size 150, which leaves room for long distances.
        engine::RectTransform* label =
            ui::Widget("Distance", body->transform(), Vec2(0.5f, 0.5f), Vec2(0, -size * 0.7f),
                       Vec2(size * 1.8f, size * 0.36f));
        auto* text = label->gameObject()->AddComponent<engine::Text>();
        text->fontSize = size * 0.27f;
        text->color = Color::White();
        text->text = "0m";
        pointer->_distanceTxt = text;

        // The glow is a world emitter: it is kept at the pointer's ring point.
        GameObject* glow = engine::NewObject("CollectableIndicatorGlow");
        auto* ps = glow->AddComponent<engine::ParticleSystem>();
        // The emitter stays idle after creation until something starts it through pointer->ps.
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 0.5f;
        ps->main.startSpeed = 1.2f;
        ps->main.startSize = 0.9f;
        ps->main.startColor = Color{0.45f, 1.f, 0.55f, 0.8f};
        ps->main.simulationSpace = engine::SimulationSpace::Local;
        // At 24 particles a second living half a second, about 12 are alive at a time, so the cap
        // of 60 is not reached in steady emission. Raise it if the rate or lifetime grows more
        // than fivefold.
        ps->main.maxParticles = 60;
        ps->emission.rateOverTime = 24;
        ps->shape.angle = 180;
        ps->shape.radius = 0.6f;
        ps->randomSeed = 91;
        pointer->ps = ps;
        return go;
    };
}

}  // namespace

void BuildCollectables(InstanceManager::Managers& managers, engine::Transform* indicatorCanvas,
                       const CollectableTuning& tuning) {
    GameObject* go = engine::NewObject("CollectableManager");
    auto* manager = go->AddComponent<CollectableManagerSecond>();
    // planetManager is read at this moment, so it has to be set in `managers` before this function
    // is called.
    manager->planetManager = managers.planetManager;
    manager->starSpawnRatio = tuning.starSpawnRatio;
    manager->vipSpawnRatio = tuning.vipSpawnRatio;
    manager->collectables = {ItemTemplate(CollectableType::LootBox, tuning),
                             ItemTemplate(CollectableType::VipLootBox, tuning),
                             ItemTemplate(CollectableType::Star, tuning)};
    manager->collectableIndicator = PointerTemplate(tuning);
    manager->indicatorParent = indicatorCanvas;
}
