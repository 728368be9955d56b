#include "engine/GameObject.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"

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
    bool was = activeInHierarchy();
    _activeSelf = value;
    RectTransform::LayoutChanged();  // a shown widget is laid out again
    Engine::Current().OnActiveChanged(this, was);
}

void GameObject::OnReparented(bool wasActive) {
    Engine::Current().OnActiveChanged(this, wasActive);
}

void GameObject::Attach(Component* c) {
    _ui.known = false;
    RectTransform::LayoutChanged();
    Engine::Current().OnComponentAdded(c);
}

const GameObject::UiParts& GameObject::uiParts() const {
    if (!_ui.known) {
        _ui.rect = GetComponent<RectTransform>();
        _ui.canvas = GetComponent<Canvas>();
        _ui.known = true;
    }
    return _ui;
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
    const Transform* t = &_transform;
    while (t->parent()) t = t->parent();
    return t->gameObject()->_scene;
}

}  // namespace engine
