#pragma once
// The runtime: owns every scene object, the scenes and the frame loop.
//
// One frame, in order (Frame()):
//   1. time: scaled and unscaled delta from the injected clock
//   2. a pending scene load completes
//   3. input is sampled
//   4. Start of components that have not started yet
//   5. fixed steps of 0.02 s: FixedUpdate, then physics and trigger contacts
//   6. Update
//   7. routines waiting on a frame, on seconds or on a condition
//   8. tweens and delayed calls
//   9. LateUpdate
//  10. draw (the front-end's callback)
//  11. routines waiting for the end of the frame
//  12. deferred destroys
//
// Components created inside a template build (Instantiate, a scene build) get Awake and OnEnable
// when the build ends, in the order they were added; elsewhere they get them at once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"

namespace engine {

class TweenManager;
class Physics;

/// A template ("prefab"): builds an object tree under `parent` and returns its root.
using Prefab = std::function<GameObject*(Transform* parent)>;

struct TimeState {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real seconds since start
    double fixedTime = 0;
    float deltaTime = 0;  // scaled, clamped to maximumDeltaTime
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    long long frameCount = 0;
    bool inFixedStep = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine (the most recently constructed one still alive).
    static Engine& Current() {
        if (!s_current) NoEngine();
        return *s_current;
    }
    static bool HasCurrent() { return s_current != nullptr; }

    // ---- frame -------------------------------------------------------------------------
    /// Runs one frame with `realDelta` seconds of real time since the last one.
    void Frame(float realDelta, const std::function<void()>& draw = {});
    /// Calls OnApplicationPause on every awake component.
    void Pause(bool paused);
    /// Calls OnApplicationQuit on every awake component.
    void Quit();

    TimeState time;
    Input input;
    TweenManager& tweens() { return *_tweens; }
    Physics& physics() { return *_physics; }

    // ---- objects -----------------------------------------------------------------------
    /// Creates an empty active object under `parent` (a root when null).
    GameObject* NewObject(std::string name, Transform* parent = nullptr);
    /// Builds a template; its components get Awake/OnEnable when the build ends.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    /// Starts / ends a template build explicitly (nested builds are fine).
    void BeginBuild();
    void EndBuild();
    /// Destroys an object and its children at the end of the frame.
    void Destroy(GameObject* object);
    /// Destroys one component at the end of the frame.
    void Destroy(Component* component);
    /// Keeps a root object (and its tree) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);
    /// An object by path from a root ("Desk/Slot3"); active roots first, then inactive ones.
    GameObject* Find(std::string_view path) const;
    /// Root objects in creation order.
    std::vector<GameObject*> Roots() const;
    /// Every component of type T on active objects (or all objects), in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    /// Number of live objects.
    size_t ObjectCount() const { return _objects.size(); }

    // ---- scenes ------------------------------------------------------------------------
    /// Registers a scene under its build index; `build` creates its objects.
    void RegisterScene(int buildIndex, std::string name, std::function<void()> build);
    /// Number of registered scenes.
    int sceneCountInBuildSettings() const { return static_cast<int>(_scenes.size()); }
    /// Replaces the current scene at the start of the next frame.
    void LoadScene(int buildIndex);
    /// Build index of the loaded scene (-1 before the first load).
    int activeScene() const { return _activeScene; }
    const std::string& activeSceneName() const;
    /// Number of completed scene loads.
    int sceneLoads() const { return _sceneLoads; }

    // ---- routines (used by Component) --------------------------------------------------
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutinesOf(Component* owner);
    /// Number of routines still running.
    size_t RoutineCount() const;

    // ---- used by GameObject / Component --------------------------------------------------
    void OnComponentAdded(Component* c);
    void OnActiveChanged(GameObject* go, bool wasActive);
    void OnEnabledChanged(Component* c);

private:
    static inline Engine* s_current = nullptr;
    [[noreturn]] static void NoEngine();
    struct SceneEntry {
        std::string name;
        std::function<void()> build;
    };
    void CompleteSceneLoad();
    void RunStarts();
    /// Calls one per-frame hook on its list; a component whose class turns out not to have it
    /// leaves the list.
    template <class Call>
    void RunHook(int hook, Call call);
    void ResumeRoutines(bool endOfFrame);
    void RunDestroys();
    void Compact();
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void CollectTree(GameObject* go, std::vector<GameObject*>& out);
    void AwakeAndEnable(Component* c);
    void ForgetQueued();
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(RoutineState& s);

    std::vector<std::unique_ptr<GameObject>> _objects;  // creation order
    std::vector<Component*> _active;                    // enabled components on active objects
    // The enabled components whose class may have FixedUpdate, Update, LateUpdate: each list in
    // the order of _active, so the hooks run in the same order as a walk over all of them.
    std::vector<Component*> _hooks[3];
    std::vector<Component*> _startQueue;
    std::vector<Component*> _pendingAwake;
    std::vector<std::pair<GameObject*, LifeToken>> _destroyObjects;
    std::vector<std::pair<Component*, LifeToken>> _destroyComponents;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::vector<SceneEntry> _scenes;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<Physics> _physics;
    int _buildDepth = 0;
    int _activeScene = -1;
    int _pendingScene = -1;
    int _loadingScene = -1;
    double _fixedAccumulator = 0;
    bool _routinesDirty = false;
    int _sceneLoads = 0;
    bool _activeHoles = false;
    Engine* _previous = nullptr;
};

// ---- global shortcuts ------------------------------------------------------------------

/// Time of the running engine.
class Time {
public:
    static float deltaTime() {
        auto& t = Engine::Current().time;
        return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
    }
    static float unscaledDeltaTime() { return Engine::Current().time.unscaledDeltaTime; }
    static float time() { return static_cast<float>(Engine::Current().time.time); }
    static float unscaledTime() { return static_cast<float>(Engine::Current().time.unscaledTime); }
    static float fixedDeltaTime() { return Engine::Current().time.fixedDeltaTime; }
    static float timeScale() { return Engine::Current().time.timeScale; }
    static void SetTimeScale(float s) { Engine::Current().time.timeScale = s < 0 ? 0 : s; }
    static long long frameCount() { return Engine::Current().time.frameCount; }
};

/// Process settings the game sets and the front-ends honour.
struct Application {
    static inline int targetFrameRate = -1;
    static inline int sleepTimeout = 0;  // -1: never sleep
    static inline bool isPlaying = true;
};

inline GameObject* NewObject(std::string name, Transform* parent = nullptr) {
    return Engine::Current().NewObject(std::move(name), parent);
}
inline GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(prefab, parent);
}
inline void Destroy(GameObject* o) {
    Engine::Current().Destroy(o);
}
inline void Destroy(Component* c) {
    Engine::Current().Destroy(c);
}
inline void DontDestroyOnLoad(GameObject* o) {
    Engine::Current().DontDestroyOnLoad(o);
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : _objects) {
        // The components first: most objects hold none of T, and the activity check walks up.
        int active = includeInactive ? 1 : -1;
        for (const auto& c : o->components())
            if (auto* t = ComponentCast<T>(c.get())) {
                if (active < 0) active = o->activeInHierarchy() ? 1 : 0;
                if (active == 0) break;
                out.push_back(t);
            }
    }
    return out;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : _objects) {
        if (!o || (!includeInactive && !o->activeInHierarchy())) continue;
        for (const auto& c : o->components())
            if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
}

}  // namespace engine
