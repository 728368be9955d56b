#include "engine/RectTransform.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace engine {

namespace {

// A root overlay canvas on this object drives its own placement and rectangle.
Canvas* DrivingCanvas(const GameObject* go) {
    Canvas* c = go->uiParts().canvas;
    return c && c->renderMode == RenderMode::ScreenSpaceOverlay && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

Vec2 RectTransform::anchorMin() {
    return _anchorMin;
}
Vec2 RectTransform::anchorMax() {
    return _anchorMax;
}
Vec2 RectTransform::pivot() {
    return _pivot;
}
Vec2 RectTransform::sizeDelta() {
    return _sizeDelta;
}

Vec2 RectTransform::anchoredPosition() {
    Sync();
    return _anchoredPosition;
}

// Every setter first settles the layout, so a move made through the Transform is kept as the
// anchored position before the new value is applied.
void RectTransform::SetAnchorMin(Vec2 v) {
    Sync();
    if (_anchorMin != v) {
        _anchorMin = v;
        Touched(transform());
    }
    Sync();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Sync();
    if (_anchorMax != v) {
        _anchorMax = v;
        Touched(transform());
    }
    Sync();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    if (_anchorMin != min || _anchorMax != max) {
        _anchorMin = min;
        _anchorMax = max;
        Touched(transform());
    }
    Sync();
}

void RectTransform::SetPivot(Vec2 v) {
    Sync();
    if (_pivot != v) {
        _pivot = v;
        Touched(transform());
    }
    Sync();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    if (_anchoredPosition != v) {
        _anchoredPosition = v;
        Touched(transform());
    }
    Sync();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    if (_sizeDelta != v) {
        _sizeDelta = v;
        Touched(transform());
    }
    Sync();
}

Canvas* RectTransform::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

Rect RectTransform::ParentRect() {
    Transform* p = transform()->parent();
    if (!p) return {};
    GameObject* pg = p->gameObject();
    if (auto* c = DrivingCanvas(pg)) {
        c->Place();
        return c->rect();
    }
    if (auto* prt = pg->uiParts().rect) return prt->rect();
    return {};  // a plain object: its origin, no size
}

uint64_t RectTransform::LayoutVersion() {
    // The overlay canvases' size follows the screen.
    if (!ScreenSizeKnown()) {
        const Input& in = Engine::Current().input;
        s_screenWidth = in.screenWidth, s_screenHeight = in.screenHeight;
        LayoutChanged();
    }
    return s_clock;
}

void RectTransform::Touched(Transform* t) {
    const uint64_t now = ++s_clock;
    for (Transform* a = t; a; a = a->_parent) a->_layoutStamp = now;
    MarkStale(t, now);
}

void RectTransform::MarkStale(Transform* t, uint64_t now) {
    // Only a widget's rectangle is laid out inside: below a plain object (or a canvas without
    // a rectangle) layouts start afresh.
    RectTransform* rt = t->gameObject()->uiParts().rect;
    if (!rt || rt->_stale) return;  // a stale widget's widgets inside are stale already
    rt->_stale = true;
    t->_layoutStamp = now;
    for (Transform* child : t->_children) MarkStale(child, now);
}

void RectTransform::Shown(Transform* t, bool shown) {
    const uint64_t now = ++s_clock;
    for (Transform* a = t; a; a = a->_parent) a->_layoutStamp = now;
    // Passes skip hidden subtrees: a shown one may hold widgets that no pass laid out.
    auto stampAll = [now](auto& self, Transform* x) -> void {
        x->_layoutStamp = now;
        for (Transform* child : x->_children) self(self, child);
    };
    if (shown) stampAll(stampAll, t);
}

bool RectTransform::UnchangedSince(const Transform* root, uint64_t since) {
    LayoutVersion();
    return since != 0 && s_epoch <= since && root->_layoutStamp <= since;
}

void RectTransform::SyncNow() {
    LayoutVersion();
    if (Fresh()) return;  // nothing it depends on changed
    Apply(ParentRect());
    _stale = false;
    _epoch = s_epoch;
}

void RectTransform::Apply(const Rect& parent) {
    if (auto* c = DrivingCanvas(gameObject())) {
        c->Place();
        _rect = c->rect();
        _screenKnown = false;
        return;
    }
    ApplyUndriven(parent);
}

void RectTransform::ApplyUndriven(const Rect& parent) {
    Vec2 span = parent.size() * (_anchorMax - _anchorMin);
    Vec2 size = span + _sizeDelta;
    _rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    _screenKnown = false;
    // The anchor reference is where the pivot sits when anchoredPosition is zero.
    Vec2 reference = parent.min() + parent.size() * _anchorMin + span * _pivot;
    Transform* t = transform();
    Vec3 local = t->localPosition();
    if (Vec2(local) != _written) _anchoredPosition = Vec2(local) - reference;
    Vec2 placed = reference + _anchoredPosition;
    t->SetLocalPosition(Vec3(placed, local.z));
    _written = placed;
}

void RectTransform::LayoutNode(Transform* t, const Rect& parentRect, uint64_t since) {
    GameObject* go = t->gameObject();
    Canvas* canvas = DrivingCanvas(go);
    RectTransform* rt = go->uiParts().rect;
    Rect mine{};
    if (canvas) {
        canvas->Place();
        mine = canvas->rect();
        if (rt) {
            rt->_rect = mine;
            rt->_screenKnown = false;
        }
    } else if (rt) {
        if (!rt->Fresh()) rt->ApplyUndriven(parentRect);
        mine = rt->_rect;
    }
    if (rt) s_visited.push_back(rt);
    // Hidden widgets are skipped: nothing draws them, and every read of a widget's rectangle
    // lays it out from its parents first, so they are right again when shown. So is a subtree
    // in which nothing changed since the pass `since` ended.
    for (Transform* child : t->children())
        if (child->gameObject()->activeSelf() && child->_layoutStamp > since)
            LayoutNode(child, mine, since);
}

void RectTransform::LayoutTree(Transform* root, uint64_t since) {
    if (!root) return;
    LayoutVersion();
    if (s_epoch > since) since = 0;  // everything is stale
    Rect parent{};
    if (root->parent())
        if (auto* prt = root->parent()->gameObject()->uiParts().rect) parent = prt->rect();
    s_visited.clear();
    LayoutNode(root, parent, since);
    // Marked once the whole tree is done: the pass's own writes count as changes, and each
    // rectangle it made agrees with all of them.
    for (RectTransform* rt : s_visited) {
        rt->_stale = false;
        rt->_epoch = s_epoch;
    }
    s_visited.clear();
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) {
    Rect r = rect();
    const Transform* t = transform();
    corners[0] = t->TransformPoint(Vec3(r.xMin(), r.yMin(), 0));
    corners[1] = t->TransformPoint(Vec3(r.xMin(), r.yMax(), 0));
    corners[2] = t->TransformPoint(Vec3(r.xMax(), r.yMax(), 0));
    corners[3] = t->TransformPoint(Vec3(r.xMax(), r.yMin(), 0));
}

Rect RectTransform::ScreenRectNow() {
    const uint64_t world = transform()->worldVersion();
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, Vec2(c[i]));
        hi = glm::max(hi, Vec2(c[i]));
    }
    _screen = Rect::MinMax(lo, hi);
    _screenWorld = world;
    _screenKnown = true;
    return _screen;
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) {
    Sync();
    const Transform* t = transform();
    if (std::abs(glm::determinant(t->localToWorldMatrix())) < 1e-12f) return false;
    // The transform keeps its inverse until it moves: touches test every widget under them.
    local = Vec2(t->InverseTransformPoint(Vec3(screen, 0)));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, local) && _rect.Contains(local);
}

Vec2 RectTransform::LocalPointToScreenPoint(Vec2 local) {
    Sync();
    return Vec2(transform()->TransformPoint(Vec3(local, 0)));
}

Vec2 RectTransform::screenPosition() {
    Sync();
    return Vec2(transform()->position());
}

void RectTransform::SetScreenPosition(Vec2 screen) {
    Sync();
    Vec3 p = transform()->position();
    transform()->SetPosition(Vec3(screen, p.z));
    Sync();
}

}  // namespace engine
