/*
 * Turns the sampled touch into pointer calls on UI handlers. A hit test goes through the enabled
 * root overlay canvases, and from the graphic it finds, a climb up the parents picks the first
 * enabled handler. That component and handler pair is the press: it is kept from the down frame to
 * the up frame and checked again between callbacks, because a callback may switch its own handler
 * off. One global reference names the event system in charge; Update returns at once on the
 * others.
 */
#include "engine/EventSystem.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"

namespace engine {

namespace {

Ref<EventSystem> g_currentEventSystem;

Graphic* HitTree(Transform* t, Vec2 p) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return nullptr;
    if (t->parent())
        if (auto* nested = go->GetComponent<Canvas>(); nested && !nested->enabled()) return nullptr;
    const auto& kids = t->children();
    // The object's own graphics get a turn only when no child was hit. A graphic that fails a test
    // below does not end the walk, so one beneath it can still be hit.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Graphic* hit = HitTree(*it, p)) return hit;
    for (const auto& c : go->components()) {
        auto* g = ComponentCast<Graphic>(c.get());
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (rt && rt->ContainsScreenPoint(p) && CanvasGroup::AllowsRaycasts(go)) return g;
    }
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    return g_currentEventSystem.get();
}

bool EventSystem::IsPointerOverUI() {
    if (!Engine::HasCurrent()) return false;
    return RaycastUI(Engine::Current().input.position) != nullptr;
}

Graphic* EventSystem::RaycastUI(Vec2 screen) {
    if (!Engine::HasCurrent()) return nullptr;
    std::vector<Canvas*> canvases;
    for (Canvas* c : Engine::Current().FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->renderMode == RenderMode::ScreenSpaceOverlay &&
            c->isRootCanvas())
            canvases.push_back(c);
    // Later-created canvases sit above earlier ones of the same order.
    std::reverse(canvases.begin(), canvases.end());
    // The sort must be stable to keep the reversed order among equals: canvases A(0), B(5), C(0)
    // are reversed to C, B, A and sorted to B, C, A.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder > b->sortingOrder;
    });
    for (Canvas* c : canvases)
        if (Graphic* hit = HitTree(c->transform(), screen)) return hit;
    return nullptr;
}

EventSystem::Target EventSystem::HandlerFor(GameObject* hit) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components()) {
            // A disabled handler is passed over, so the press goes to the next one on the object
            // or on a parent.
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = ComponentCast<PointerHandler>(c.get())) return {c.get(), h};
        }
    return {};
}

GameObject* EventSystem::pressed() const {
    Component* c = _pressComponent.get();
    return c ? c->gameObject() : nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() const {
    return _selected.get();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    _selected = go;
}

void EventSystem::OnEnable() {
    if (EventSystem* other = g_currentEventSystem.get();
        other && other != this && other->isActiveAndEnabled())
        Log::Warn(Format("more than one event system (\"%s\" and \"%s\"); \"%s\" takes the touches",
                         other->name().c_str(), name().c_str(), name().c_str()));
    g_currentEventSystem = this;
}

void EventSystem::OnDisable() {
    _pressComponent = nullptr;
    _pressHandler = nullptr;
    _dragging = false;
    if (g_currentEventSystem.get() != this) return;
    g_currentEventSystem = nullptr;
    // Only the system in charge hands over; with several candidates the last one found takes the
    // touches.
    for (EventSystem* e : Engine::Current().FindObjectsOfType<EventSystem>())
        if (e != this && e->isActiveAndEnabled()) g_currentEventSystem = e;
}

bool EventSystem::PressAlive() const {
    // The raw handler pointer cannot tell whether its object still exists, so the component
    // reference is asked first.
    Component* c = _pressComponent.get();
    return c && _pressHandler && c->isActiveAndEnabled();
}

void EventSystem::Update() {
    if (current() != this) return;
    const Input& in = Engine::Current().input;
    _data.delta = in.position - _data.position;
    _data.position = in.position;

    if (in.down) {
        _dragging = false;
        _data.dragging = false;
        _data.pressPosition = in.position;
        // The pointer may land far from its last position, and that jump is not a movement of this
        // press.
        _data.delta = Vec2(0);
        Graphic* hit = RaycastUI(in.position);
        Target target = hit ? HandlerFor(hit->gameObject()) : Target{};
        _pressComponent = target.component;
        _pressHandler = target.handler;
        _data.pointerPress = target.component ? target.component->gameObject() : nullptr;
        if (target.component) {
            _selected = target.component->gameObject();
            target.handler->OnPointerDown(_data);
        }
        // Input::Sample takes at most one press change per frame, so no release can be missed by
        // leaving here.
        return;
    }

    // A press whose handler was switched off is over: it gets no drag, release or click.
    if (_pressComponent.get() != nullptr || _pressHandler) {
        if (!PressAlive()) {
            _pressComponent = nullptr;
            _pressHandler = nullptr;
            _dragging = false;
        }
    }
    if (in.held && PressAlive()) {
        // Measured from the press point, not per frame, so slow movement adds up: at the default
        // 10, going from (100, 100) to (106, 108) is exactly 10 and starts the drag.
        if (!_dragging && glm::length(in.position - _data.pressPosition) >= dragThreshold) {
            _dragging = true;
            _data.dragging = true;
            _pressHandler->OnBeginDrag(_data);
        }
        // OnBeginDrag may have ended the press, hence the second check. A still pointer sends no
        // OnDrag.
        if (_dragging && PressAlive() && _data.delta != Vec2(0)) _pressHandler->OnDrag(_data);
    }

    if (in.up) {
        if (PressAlive()) {
            Component* pressedComponent = _pressComponent.get();
            _pressHandler->OnPointerUp(_data);
            if (PressAlive()) {
                Graphic* hit = RaycastUI(in.position);
                if (hit && HandlerFor(hit->gameObject()).component == pressedComponent)
                    _pressHandler->OnPointerClick(_data);
            }
            if (_dragging && PressAlive()) _pressHandler->OnEndDrag(_data);
        }
        _pressComponent = nullptr;
        _pressHandler = nullptr;
        _dragging = false;
        _data.dragging = false;
        _data.pointerPress = nullptr;
    }
}

}  // namespace engine
