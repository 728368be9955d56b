/*
 * Keeps an object's active state, cached UI lookups and tree queries. Changes that affect the tree
 * are reported to the engine, which acts on them, while the shape counter tells callers holding
 * lists that those are out of date.
 */
#include "engine/GameObject.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
    MarkDestroyed();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (!t->gameObject()->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    // Must be read before the flag changes: the engine is given the old state of the whole parent
    // chain, not just this flag.
    bool was = activeInHierarchy();
    _activeSelf = value;
    if (!_transform.parent()) ShapeChanged();  // finding an object by path prefers active roots
    RectTransform::Shown(&_transform, value);  // a shown widget is laid out again
    Engine::Current().OnActiveChanged(this, was);
}

void GameObject::OnReparented(bool wasActive) {
    Engine::Current().OnActiveChanged(this, wasActive);
}

void GameObject::Attach(Component* c) {
    // Forgotten before the engine hears of the component, since its start-up code may already ask
    // for uiParts().
    _ui.known = false;
    ShapeChanged();
    RectTransform::LayoutChanged();
    Engine::Current().OnComponentAdded(c);
}

void GameObject::LearnUiParts() const {
    _ui.rect = GetComponent<RectTransform>();
    _ui.canvas = GetComponent<Canvas>();
    _ui.image = GetComponent<Image>();
    _ui.text = GetComponent<Text>();
    _ui.group = GetComponent<CanvasGroup>() != nullptr;
    _ui.known = true;
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = _transform.Find(path);
    return t ? t->gameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string path = _name;
    for (const Transform* t = _transform.parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

int GameObject::scene() const {
    // Only the root's scene index counts, so an object moved under another root reports that
    // root's scene.
    const Transform* t = &_transform;
    while (t->parent()) t = t->parent();
    return t->gameObject()->_scene;
}

}  // namespace engine
