#pragma once
// A scene object: a name, an active flag, a layer, a transform and an ordered list of
// components. Objects are owned by the runtime (Engine); create them with NewObject and
// remove them with Destroy.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/Transform.h"

namespace engine {

class Canvas;
class Image;
class RectTransform;
class Text;

class GameObject : public Lifetime {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) {
        _name = std::move(name);
        ShapeChanged();
    }

    /// The object's own active flag.
    bool activeSelf() const { return _activeSelf; }
    /// Active and every ancestor active.
    bool activeInHierarchy() const;
    /// Activates or deactivates the object; deactivating calls OnDisable down the tree at once
    /// and stops the routines of those components.
    void SetActive(bool value);

    /// Layer index 0..31, matched against layer masks by ray casts.
    int layer = 0;

    Transform* transform() { return &_transform; }
    const Transform* transform() const { return &_transform; }

    /// Adds a component; outside a template build it gets Awake and OnEnable at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    /// The first component of type T, or null.
    template <class T>
    T* GetComponent() const;
    /// The first component of type T on this object or a descendant (depth first).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// All components of type T on this object and its descendants (depth first).
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The first component of type T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    /// The object's first RectTransform, Canvas, Image and Text, and whether it has a
    /// CanvasGroup, looked up once after each change of the component list (the UI layout, the
    /// fades and the walks over the HUD ask for them for every widget every frame).
    struct UiParts {
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;
        Image* image = nullptr;
        Text* text = nullptr;
        bool group = false;
        bool known = false;
    };
    const UiParts& uiParts() const {
        if (!_ui.known) LearnUiParts();
        return _ui;
    }

    /// A descendant by path relative to this object ("Slot3", "Panel/BuyButton").
    GameObject* Find(std::string_view path) const;
    /// The path from the scene root, names joined by '/'.
    std::string Path() const;

    /// Build index of the scene the object belongs to (-1: survives scene loads).
    int scene() const;

    /// Counts the changes of the scene's shape: an object made, queued for destruction or
    /// destroyed, moved in the tree or renamed, a root shown or hidden, a component added or
    /// removed. A walk that keeps the list of a subtree's objects and components knows the list
    /// still holds while this stays the same.
    static uint64_t ShapeVersion() { return s_shapeVersion; }
    /// Records a change of the scene's shape (the runtime calls it).
    static void ShapeChanged() { ++s_shapeVersion; }

private:
    friend class Engine;
    void LearnUiParts() const;
    friend class Component;
    friend class Transform;
    void Attach(Component* c);
    mutable UiParts _ui;
    void OnReparented(bool wasActive);
    static inline uint64_t s_shapeVersion = 1;

    std::string _name;
    bool _activeSelf = true;
    bool _destroyQueued = false;
    bool _freeNow = false;
    int _scene = 0;
    Transform _transform{this};
    std::vector<std::unique_ptr<Component>> _components;
};

// ---- templates -------------------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    raw->_gameObject = this;
    _components.push_back(std::move(owned));
    Attach(raw);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.children())
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (const auto& c : _components)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (Transform* child : _transform.children()) {
        auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

inline Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

}  // namespace engine
