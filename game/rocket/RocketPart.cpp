/*
 * Keeps a part's label, resting pose and touch box in step with its level and the slot it sits in.
 * Awake records the slot and the starting pose; CheckIsRocketSlot then picks between the mount and
 * the desk variant of the label and the placement. The base Initialize leaves `level` untouched,
 * so it must be set before the label or the pose is refreshed.
 */
#include "game/rocket/RocketPart.h"

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "game/core/Strings.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/rocket/Slot.h"

void RocketPart::Awake() {
    initialLocalEuler = transform()->localEulerAngles();
    initialLocalPosition = transform()->localPosition();
    mySlot = gameObject()->GetComponentInParent<Slot>();
}

void RocketPart::Initialize(int /*level*/) {
    CheckIsRocketSlot();
}

// A part without a slot counts as not mounted, so after the warning its callers take the desk
// branch.
bool RocketPart::CheckIsRocketSlot() {
    if (!mySlot) {
        engine::Log::Warn("mySlot Null : " + gameObject()->Path());
        return false;
    }
    return mySlot->IsRocketMount();
}

int RocketPart::MaxLevel() {
    return ModuleDataSO::Shared().topLevel;
}

std::string RocketPart::LevelText(int level) {
    // With a top level of 10, level 9 reads "9", while 10 and above read the "part.max" text.
    return level < MaxLevel() ? std::to_string(level) : Strings::Get("part.max");
}

void RocketPart::LevelTextCanvasHandle() {
    if (!levelTxt) return;
    const std::string lt = LevelText(level);
    engine::Transform* parent = levelTxt->transform()->parent();
    // Level 0 hides the label either way, but the object switched differs: the label's grandparent
    // on a mount, its parent on a desk.
    if (CheckIsRocketSlot()) {
        engine::Transform* holder = parent ? parent->parent() : nullptr;
        if (holder) holder->gameObject()->SetActive(level != 0);
        levelTxt->text = "<size=0.12>" + Strings::Get("part.level") +
                         "</color></size>\n<color=white>" + lt + "</color>";
    } else {
        if (parent) parent->gameObject()->SetActive(level != 0);
        levelTxt->text = Strings::Format("part.level_desk", {lt});
    }
}

void RocketPart::ReturnSlot() {
    engine::Transform* t = transform();
    if (CheckIsRocketSlot()) {
        t->SetLocalEulerAngles(initialLocalEuler);
        t->SetLocalPosition(initialLocalPosition);
        t->SetLocalScale(engine::Vec3(1, 1, 1));
        return;
    }
    // Entry i belongs to level i + 1, so level 3 reads entry 2. Level 0 gives -1 and takes the
    // fallback without a warning.
    const int i = level - 1;
    if (i < 0 || i >= static_cast<int>(levelBasedTransforms.size())) {
        // No placement for this level (an empty part, or placements not filled in): keep the
        // part where it was created rather than read past the list.
        if (level != 0)
            engine::Log::Warn(engine::Format("%s: no desk placement for level %d",
                                             gameObject()->Path().c_str(), level));
        t->SetLocalEulerAngles(initialLocalEuler);
        t->SetLocalPosition(initialLocalPosition);
        return;
    }
    const LevelBasedTransforms& p = levelBasedTransforms[static_cast<size_t>(i)];
    t->SetLocalEulerAngles(p.localEuler);
    t->SetLocalPosition(p.localPosition);
    t->SetLocalScale(p.localScale);
    FitBodyCollider();
}

void RocketPart::FitBodyCollider() {
    auto* box = GetComponent<engine::BoxCollider>();
    // A part with no box, or no mesh to measure, keeps the touch box it has.
    if (!box || !meshFilter || !meshFilter->mesh) return;
    const engine::Bounds& b = meshFilter->mesh->bounds();
    box->center = b.center;
    box->size = b.size();
}
