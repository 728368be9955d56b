#pragma once
// Base class of every scene component. The runtime calls the lifecycle hooks in one fixed
// order (see Engine.h); a component overrides the ones it needs and never calls a base hook.
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    /// The object this component is attached to.
    GameObject* gameObject() const { return _gameObject; }
    /// The transform of that object.
    Transform* transform() const;
    /// The object's name.
    const std::string& name() const;

    /// Whether the component is switched on (it may still sit on an inactive object).
    bool enabled() const { return _enabled; }
    /// Switches the component on or off; calls OnEnable / OnDisable when the object is active.
    /// Its routines keep running either way.
    void SetEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return _enabledState; }

    /// Starts a routine owned by this component; it runs up to its first co_await now.
    RoutineHandle StartCoroutine(Routine routine);
    /// Stops a routine of this component (nothing happens if it has ended).
    void StopCoroutine(const RoutineHandle& handle);
    /// Stops every routine this component owns.
    void StopAllCoroutines();

    /// The first component of type T on the same object, or null.
    template <class T>
    T* GetComponent() const;

    // Lifecycle hooks, in the order the runtime calls them. The base FixedUpdate, Update and
    // LateUpdate tell the runtime that the class has none of its own, so its components are
    // not walked for that hook again.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { NoHook(kFixedUpdateHook); }
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void Update() { NoHook(kUpdateHook); }
    virtual void LateUpdate() { NoHook(kLateUpdateHook); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    /// A small number for this component's own (most derived) class, the same for every
    /// component of that class; the component lookups key their caches by it.
    int typeIndex() const {
        if (_typeIndex < 0) _typeIndex = TypeIndexOf(typeid(*this));
        return _typeIndex;
    }

private:
    // The per-frame hooks the runtime keeps a list of components for.
    enum Hook { kFixedUpdateHook = 0, kUpdateHook = 1, kLateUpdateHook = 2, kHookCount = 3 };
    void NoHook(Hook h);
    /// The hooks this component's class is known not to have (bit per Hook).
    unsigned missingHooks() const;
    static int TypeIndexOf(const std::type_info& type);
    friend class Engine;
    friend class GameObject;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;        // Awake has run
    bool _enabledState = false;  // OnEnable has run and OnDisable has not since
    bool _started = false;       // Start has run
    bool _startQueued = false;
    bool _pendingAwake = false;  // built inside a template, waiting for the build to end
    bool _destroyQueued = false;
    int _activeIndex = -1;                      // slot in the runtime's list of enabled components
    int _hookIndex[kHookCount] = {-1, -1, -1};  // slot in the runtime's list of each hook
    unsigned _missingHooks = 0;                 // bit per Hook: the base hook ran
    int _routineCount = 0;
    mutable int _typeIndex = -1;
};

namespace detail {
// Per component class (type index): where T sits inside it, `kCastUnknown` until worked out,
// `kCastNone` when the class is no T.
inline constexpr std::ptrdiff_t kCastUnknown = -1 - PTRDIFF_MAX, kCastNone = kCastUnknown + 1;
template <class T>
inline std::vector<std::ptrdiff_t> castOffsets;
// Works the cast out once for the class of `c` and remembers it.
template <class T>
[[gnu::noinline]] std::ptrdiff_t LearnCast(Component* c) {
    const auto i = static_cast<size_t>(c->typeIndex());
    if (i >= castOffsets<T>.size()) castOffsets<T>.resize(i + 1, kCastUnknown);
    T* t = dynamic_cast<T*>(c);
    const std::ptrdiff_t offset =
        t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kCastNone;
    castOffsets<T>[i] = offset;
    return offset;
}
}  // namespace detail

/// `dynamic_cast<T*>(c)` for lookups that run every frame: the cast is worked out once per
/// class of component and remembered (as the offset of T inside it), so a lookup that misses
/// costs an array read instead of a walk over the class tree. Main thread only, like the scene.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    const auto i = static_cast<size_t>(c->typeIndex());
    const std::vector<std::ptrdiff_t>& offsets = detail::castOffsets<T>;
    std::ptrdiff_t offset = i < offsets.size() ? offsets[i] : detail::kCastUnknown;
    if (offset == detail::kCastUnknown) offset = detail::LearnCast<T>(c);
    return offset == detail::kCastNone ? nullptr
                                       : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

}  // namespace engine
