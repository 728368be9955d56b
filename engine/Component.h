#pragma once
// Base class of every scene component. The runtime calls the lifecycle hooks in one fixed
// order (see Engine.h); a component overrides the ones it needs and never calls a base hook.
#include <string>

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

    // Lifecycle hooks, in the order the runtime calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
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
    int _activeIndex = -1;       // slot in the runtime's update list
    int _routineCount = 0;
};

}  // namespace engine
