/*
 * Links the pointer to a rocket section and a section to a point on the screen. Initialize must
 * run first: it fills starSlots, the plane and the two callbacks the other methods read.
 * CustomUpdate then goes from pointer to plane point to collider to blueprint, while Begin goes
 * from a collider's outline to a screen position.
 */
#include "game/garage/BlueprintRaycaster.h"

#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/PolygonCollider2D.h"
#include "game/garage/BlueprintController.h"

using engine::Vec2;
using engine::Vec3;

void BlueprintRaycaster::Initialize(BlueprintController* heatShield, BlueprintController* fuelTank,
                                    BlueprintController* engine, Screen screen) {
    _screen = std::move(screen);
    starSlots.clear();
    if (heatShieldCollider) starSlots[heatShieldCollider] = heatShield;
    if (fuelTankCollider) starSlots[fuelTankCollider] = fuelTank;
    if (engineCollider) starSlots[engineCollider] = engine;
    // The plane faces along z, so the x and y of a hit serve directly for the 2D overlap test.
    _rocketPlane = engine::Plane(Vec3(0, 0, -1), transform()->position());
}

void BlueprintRaycaster::Begin() {
    if (!raycastCamera) return;
    for (const auto& [collider, blueprint] : starSlots) {
        // An outline without points is skipped, as the mean below would divide by zero.
        if (!collider || !blueprint || collider->points.empty()) continue;
        Vec2 mean(0, 0);
        for (const Vec2& p : collider->points) mean += p;
        mean /= static_cast<float>(collider->points.size());
        // Corners (0,0), (2,0), (2,2) and (0,2) give the mean (1,1); only this object's position
        // is added, not its rotation or scale.
        const Vec3 world = transform()->position() + Vec3(mean.x, mean.y, 0);
        const Vec3 screen = raycastCamera->WorldToScreenPoint(world);
        blueprint->transform()->SetPosition(Vec3(screen.x, screen.y, 0));
    }
}

void BlueprintRaycaster::CustomUpdate() {
    if (!_screen.hitPoint || !_screen.highlight) return;
    BlueprintController* hit = nullptr;
    Vec3 point;
    if (_screen.hitPoint(_rocketPlane, point)) {
        if (engine::PolygonCollider2D* c =
                engine::Physics2D::OverlapPoint(Vec2(point.x, point.y), layerMask)) {
            const auto it = starSlots.find(c);
            if (it != starSlots.end()) hit = it->second;
        }
    }
    // Also called with null, so moving off a section clears its highlight.
    _screen.highlight(hit);
}
