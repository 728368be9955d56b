/*
 * Answers point queries by walking the running engine's list of enabled polygons. The layer test
 * comes first, so masked-out polygons never have their outline transformed. A polygon's isTrigger
 * flag plays no part in either query.
 */
#include "engine/Physics2D.h"

#include "engine/Engine.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/PolygonCollider2D.h"

namespace engine {

PolygonCollider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    for (PolygonCollider2D* c : Engine::Current().physics().polygons())
        if (LayerMask::Contains(layerMask, c->gameObject()->layer) && c->OverlapPoint(point))
            return c;
    return nullptr;
}

std::vector<PolygonCollider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
    std::vector<PolygonCollider2D*> out;
    for (PolygonCollider2D* c : Engine::Current().physics().polygons())
        if (LayerMask::Contains(layerMask, c->gameObject()->layer) && c->OverlapPoint(point))
            out.push_back(c);
    return out;
}

}  // namespace engine
