#include "game/garage/RocketPartDetector.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "game/core/EventManager.h"
#include "game/garage/DeskSlot.h"
#include "game/garage/SellSlot.h"
#include "game/garage/SlotLootBox.h"
#include "game/garage/SlotVipLootBox.h"
#include "game/rocket/RocketPart.h"
#include "game/rocket/RocketSlot.h"

using engine::RaycastHit;
using engine::Vec3;
using Orrinth::Manager::EventManager;

namespace {

// The slot a hit belongs to: the slot's own plate, or a box standing on it.
template <class T>
T* SlotOf(const RaycastHit& hit) {
    return hit.transform ? hit.transform->gameObject()->GetComponentInParent<T>() : nullptr;
}

}  // namespace

engine::Camera* RocketPartDetector::Camera() const {
    return cam ? cam : engine::Camera::main();
}

bool RocketPartDetector::Cast(const Vec3& screenOffset, int mask, RaycastHit& hit,
                              const RocketPart* ignore) const {
    engine::Camera* c = Camera();
    if (!c) return false;
    const Vec3 screen = Vec3(engine::Input::mousePosition(), 0) + screenOffset;
    const engine::Ray ray = c->ScreenPointToRay(screen);
    if (!ignore) return engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, mask);
    // Parts share their slot's layer, so the nearest thing drawn under the held part decides:
    // a part's body stands for its slot, exactly as the player sees it.
    for (const RaycastHit& h : engine::Physics::RaycastAll(ray, engine::Physics::kInfinity, mask)) {
        if (!h.transform) continue;
        if (h.transform->gameObject()->GetComponentInParent<RocketPart>() == ignore) continue;
        hit = h;
        return true;
    }
    return false;
}

RocketPart* RocketPartDetector::GrabRocketPart() {
    RaycastHit hit;
    if (!Cast(Vec3(0), rocketPartLayer, hit, nullptr)) return nullptr;
    if (auto* desk = SlotOf<DeskSlot>(hit)) {
        if (desk->slotState == RocketPartType::VipLootBox && desk->vipLootBox)
            desk->vipLootBox->ShowSlotPart();
        else if (desk->slotState == RocketPartType::LootBox && desk->lootBox)
            desk->lootBox->ShowSlotPart();
    }
    auto* part = hit.transform->gameObject()->GetComponent<RocketPart>();
    // A rocket mount's collider wraps the part it carries: touching the mount touches its part.
    if (auto* mount = hit.transform->gameObject()->GetComponent<RocketSlot>(); !part && mount) {
        RocketPart* shown = mount->slotPart;
        if (shown && shown->gameObject()->activeInHierarchy() && shown->Level() != 0) part = shown;
    }
    if (!part || !part->mySlot) return nullptr;
    // Of the rocket's parts only boosters come off; its heat shield and fuel tank stay.
    if (part->rocketPartType != RocketPartType::Booster && part->CheckIsRocketSlot())
        return nullptr;
    EventManager::OnRocketPartGrabbed.Raise(part);
    return part;
}

Vec3 RocketPartDetector::DetectOtherDeskSlot(RocketPart* grab) {
    RaycastHit hit;
    if (!grab || !Cast(rayDetectOffset, deskSlotLayer, hit, grab)) return Vec3(0);
    if (auto* desk = SlotOf<DeskSlot>(hit); desk && desk != grab->mySlot)
        grab->otherSlot = desk;
    else if (auto* sell = SlotOf<SellSlot>(hit))
        grab->otherSlot = sell;
    else
        grab->otherSlot = nullptr;
    grab->transform()->SetPosition(hit.point + Vec3(0, 0.5f, 0));
    return hit.point;
}

Vec3 RocketPartDetector::DetectRocketSlot(RocketPart* grab) {
    RaycastHit hit;
    if (!grab || !Cast(rayDetectOffset, rocketSlotLayer, hit, grab)) return Vec3(0);
    auto* mount = SlotOf<RocketSlot>(hit);
    grab->otherSlot = mount && mount != grab->mySlot ? mount : nullptr;
    grab->transform()->SetPosition(hit.point + Vec3(0, 0.5f, 0));
    return hit.point;
}
