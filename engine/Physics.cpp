#include "engine/Physics.h"

#include <algorithm>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/LayerMask.h"
#include "engine/PolygonCollider2D.h"
#include "engine/Ref.h"
#include "engine/Rigidbody.h"

namespace engine {

// [SECTION] registration
// [SECTION] ray casts
// [SECTION] step and triggers

// ---- [SECTION] registration ----------------------------------------------------------------

void Physics::Register(Collider* c) {
    if (std::find(_colliders.begin(), _colliders.end(), c) == _colliders.end())
        _colliders.push_back(c);
}

void Physics::Unregister(Collider* c) {
    std::erase(_colliders, c);
    // Its contacts end with it, so switching it back on touches anew.
    const uint64_t id = c->id();
    std::erase_if(_contacts, [id](const std::pair<uint64_t, uint64_t>& k) {
        return k.first == id || k.second == id;
    });
}

void Physics::Register(PolygonCollider2D* c) {
    if (std::find(_polygons.begin(), _polygons.end(), c) == _polygons.end()) _polygons.push_back(c);
}

void Physics::Unregister(PolygonCollider2D* c) {
    std::erase(_polygons, c);
}

void Physics::Register(Rigidbody* b) {
    if (std::find(_bodies.begin(), _bodies.end(), b) == _bodies.end()) _bodies.push_back(b);
}

void Physics::Unregister(Rigidbody* b) {
    std::erase(_bodies, b);
}

// ---- [SECTION] ray casts -------------------------------------------------------------------

namespace {
// A copy of the ray with a unit direction; false when it has no direction at all.
bool Normalised(const Ray& in, Ray& out) {
    const float len = glm::length(in.direction);
    if (!(len > 1e-12f)) return false;
    out.origin = in.origin;
    out.direction = in.direction / len;
    return true;
}
}  // namespace

bool Physics::Queryable(const Collider* c, int layerMask) const {
    if (c->isTrigger && !queriesHitTriggers) return false;
    return LayerMask::Contains(layerMask, c->gameObject()->layer);
}

bool Physics::CastNearest(const Ray& in, RaycastHit& hit, float maxDistance, int layerMask) const {
    Ray ray;
    if (!Normalised(in, ray) || !(maxDistance >= 0)) return false;
    bool found = false;
    float best = maxDistance;
    for (const Collider* c : _colliders) {
        if (!Queryable(c, layerMask)) continue;
        RaycastHit h;
        if (c->Raycast(ray, h, best) && (!found || h.distance < hit.distance)) {
            hit = h;
            best = h.distance;
            found = true;
        }
    }
    return found;
}

std::vector<RaycastHit> Physics::CastAll(const Ray& in, float maxDistance, int layerMask) const {
    std::vector<RaycastHit> hits;
    Ray ray;
    if (!Normalised(in, ray) || !(maxDistance >= 0)) return hits;
    for (const Collider* c : _colliders) {
        if (!Queryable(c, layerMask)) continue;
        RaycastHit h;
        if (c->Raycast(ray, h, maxDistance)) hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Engine::Current().physics().CastNearest(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Engine::Current().physics().CastNearest(ray, ignored, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    return Engine::Current().physics().CastAll(ray, maxDistance, layerMask);
}

// ---- [SECTION] step and triggers -----------------------------------------------------------

void Physics::Step(float dt) {
    if (!(dt > 0)) return;
    // Integration calls no game code, but a copy keeps the loop safe all the same.
    const std::vector<Rigidbody*> bodies = _bodies;
    for (Rigidbody* b : bodies) b->Integrate(dt, gravity);
    UpdateTriggers();
}

void Physics::UpdateTriggers() {
    struct Enter {
        Ref<Collider> trigger, other;
    };
    std::vector<Enter> enters;
    // Each collider's bounds once per step, and a sweep over them sorted by their low edge
    // along one axis: only pairs whose bounds meet get the exact test. (The bounds are slightly
    // generous, so a pair that touches exactly still gets it.) The pairs are then taken in the
    // order of the collider list, trigger first, as a plain loop over all pairs would meet them.
    const size_t n = _colliders.size();
    _bounds.clear();
    for (size_t i = 0; i < n; ++i) {
        WorldBounds b = _colliders[i]->Bounds();
        // Per axis: the larger size of the two edges, times 1e-5, plus 1e-6.
        auto size = [](float v) { return v >= 0 ? v : -v; };
        Vec3 slack;
        for (int a = 0; a < 3; ++a) {
            const float lo = size(b.min[a]), hi = size(b.max[a]);
            slack[a] = (lo < hi ? hi : lo) * 1e-5f + 1e-6f;
        }
        _bounds.push_back({b.min - slack, b.max + slack});
    }
    // The order of the last step is kept as the start: the colliders hardly move from one step
    // to the next, so it is nearly sorted already. (Which of two equal edges comes first does
    // not change the pairs found.)
    if (_order.size() != n) {
        _order.resize(n);
        for (size_t i = 0; i < n; ++i) _order[i] = static_cast<uint32_t>(i);
    }
    // The sweep runs along the axis the colliders spread out most on (a flight stacks them
    // up), so few pairs share a stretch of it.
    int axis = 0;
    if (n > 0) {
        Vec3 lo = _bounds[0].min, hi = _bounds[0].min;
        for (const WorldBounds& b : _bounds) {
            lo = glm::min(lo, b.min);
            hi = glm::max(hi, b.min);
        }
        const Vec3 spread = hi - lo;
        if (spread.y > spread[axis]) axis = 1;
        if (spread.z > spread[axis]) axis = 2;
    }
    for (size_t m = 1; m < n; ++m) {
        const uint32_t id = _order[m];
        const float key = _bounds[id].min[axis];
        size_t at = m;
        for (; at > 0 && key < _bounds[_order[at - 1]].min[axis]; --at) _order[at] = _order[at - 1];
        _order[at] = id;
    }
    // A pair needs a trigger: after a trigger every collider whose stretch starts within its
    // own is a candidate, after any other collider only the triggers are.
    _triggerAt.clear();
    for (size_t m = 0; m < n; ++m)
        if (_colliders[_order[m]]->isTrigger) _triggerAt.push_back(static_cast<uint32_t>(m));
    _pairs.clear();
    auto consider = [this](uint32_t i, uint32_t j) {
        Collider* ci = _colliders[i];
        Collider* cj = _colliders[j];
        if (ci->gameObject() == cj->gameObject() || !_bounds[i].Overlaps(_bounds[j])) return;
        const uint32_t lo = std::min(i, j), hi = std::max(i, j);
        // The loop over triggers meets a pair first with its earlier trigger as `t`.
        if (_colliders[lo]->isTrigger)
            _pairs.push_back({lo, hi});
        else
            _pairs.push_back({hi, lo});
    };
    size_t nextTrigger = 0;  // the first entry of _triggerAt after position k
    for (size_t k = 0; k < n; ++k) {
        while (nextTrigger < _triggerAt.size() && _triggerAt[nextTrigger] <= k) ++nextTrigger;
        const uint32_t i = _order[k];
        const float end = _bounds[i].max[axis];
        if (_colliders[i]->isTrigger) {
            for (size_t m = k + 1; m < n; ++m) {
                const uint32_t j = _order[m];
                if (_bounds[j].min[axis] > end) break;
                consider(i, j);
            }
        } else {
            for (size_t t = nextTrigger; t < _triggerAt.size(); ++t) {
                const uint32_t j = _order[_triggerAt[t]];
                if (_bounds[j].min[axis] > end) break;
                consider(i, j);
            }
        }
    }
    std::sort(_pairs.begin(), _pairs.end());
    _touching.clear();
    for (const auto& [ti, oi] : _pairs) {
        Collider* t = _colliders[ti];
        Collider* o = _colliders[oi];
        const uint64_t a = t->id(), b = o->id();
        const std::pair<uint64_t, uint64_t> key = a < b ? std::pair(a, b) : std::pair(b, a);
        if (!t->Intersects(*o)) continue;
        _touching.push_back(key);
        if (!std::binary_search(_contacts.begin(), _contacts.end(), key)) enters.push_back({t, o});
    }
    std::sort(_touching.begin(), _touching.end());
    _touching.erase(std::unique(_touching.begin(), _touching.end()), _touching.end());
    _contacts.swap(_touching);

    // Callbacks may disable, destroy or create colliders and objects: they run after the
    // contact list is settled, and each one checks that both colliders are still live.
    for (const Enter& e : enters) {
        auto live = [&e] {
            return e.trigger && e.other && e.trigger->isActiveAndEnabled() &&
                   e.other->isActiveAndEnabled();
        };
        if (!live()) continue;
        SendTriggerEnter(e.trigger->gameObject(), e.other.get());
        if (!live()) continue;
        SendTriggerEnter(e.other->gameObject(), e.trigger.get());
    }
}

void Physics::SendTriggerEnter(GameObject* receiver, Collider* other) {
    const Ref<Collider> otherRef(other);
    std::vector<Ref<Component>> targets;
    for (const auto& c : receiver->components()) targets.emplace_back(c.get());
    for (const Ref<Component>& c : targets) {
        if (!otherRef) return;
        if (c && c->isActiveAndEnabled()) c->OnTriggerEnter(other);
    }
}

}  // namespace engine
