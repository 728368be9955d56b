/*
 * Drives the life of scene objects from creation through waking, frame hooks and routines to
 * freeing. AwakeAndEnable brings a component to life and enters it in the active list, the hook
 * lists and the start queue; the component keeps its own slot numbers. Hooks may enable, disable
 * or destroy while a list is being walked, so walks go by index, removal only blanks a slot, and
 * within a frame memory is freed in RunDestroys or a scene load, outside those walks. Compact
 * closes the gaps at the end of the frame.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Tween.h"

namespace engine {

// [SECTION] current engine
// [SECTION] frame
// [SECTION] objects and lifecycle
// [SECTION] destroys
// [SECTION] scenes
// [SECTION] routines

Engine::Engine()
    : _tweens(std::make_unique<TweenManager>()), _physics(std::make_unique<Physics>()) {
    // Engines nest: each remembers the one it replaced and the destructor puts that one back, so
    // they have to be destroyed in reverse order of construction.
    _previous = s_current;
    s_current = this;
    GameObject::ShapeChanged();
}

Engine::~Engine() {
    // Tear the scene down the way a scene load does, so components unsubscribe from the
    // process-wide event hub before their memory goes.
    std::vector<GameObject*> roots = Roots();
    for (GameObject* r : roots) DestroyNow(r);
    for (auto& s : _routines)
        if (!s->done && s->root) s->root.destroy(), s->done = true;
    _routines.clear();
    _tweens->KillAll();
    s_current = _previous;
    GameObject::ShapeChanged();
}

void Engine::NoEngine() {
    std::fprintf(stderr, "[error] no engine is running; construct an engine::Engine first\n");
    std::abort();
}

// ---- [SECTION] frame ---------------------------------------------------------------------

void Engine::Frame(float realDelta, const std::function<void()>& draw) {
    if (!(realDelta >= 0)) realDelta = 0;  // also catches NaN from a broken clock
    time.frameCount++;
    time.unscaledDeltaTime = realDelta;
    time.unscaledTime += static_cast<double>(realDelta);
    // The cap applies before scaling: a 0.5 s hitch at scale 1 counts as 1/3 s of game time, while
    // unscaledTime takes the full 0.5 s.
    time.deltaTime = std::min(realDelta, time.maximumDeltaTime) * time.timeScale;
    time.time += static_cast<double>(time.deltaTime);

    // Loading before RunStarts lets the new scene's components get Start and their first Update in
    // this same frame.
    if (_pendingScene >= 0) CompleteSceneLoad();
    input.Sample();
    RunStarts();

    _fixedAccumulator += static_cast<double>(time.deltaTime);
    const float step = time.fixedDeltaTime > 0 ? time.fixedDeltaTime : 0.02f;
    // Whole steps are taken and the rest is carried over: with a 0.02 s step, a 0.05 s frame runs
    // two and leaves 0.01 s. The small tolerance keeps rounding in the sum from postponing a step
    // that is due.
    while (_fixedAccumulator >= static_cast<double>(step) - 1e-6) {
        _fixedAccumulator -= static_cast<double>(step);
        time.inFixedStep = true;
        time.fixedTime += static_cast<double>(step);
        RunHook(Component::kFixedUpdateHook, [](Component* c) { c->FixedUpdate(); });
        _physics->Step(step);
        time.inFixedStep = false;
    }

    RunHook(Component::kUpdateHook, [](Component* c) { c->Update(); });
    ResumeRoutines(false);
    _tweens->Update(time.deltaTime, time.unscaledDeltaTime);
    RunHook(Component::kLateUpdateHook, [](Component* c) { c->LateUpdate(); });
    if (draw) draw();
    ResumeRoutines(true);
    RunDestroys();
    Compact();
}

// Goes by index because a hook may append to the list and move its storage. A slot is null after a
// disable, and a component first enabled after RunStarts is passed over until it has had Start.
template <class Call>
void Engine::RunHook(int hook, Call call) {
    std::vector<Component*>& list = _hooks[hook];
    // Components enabled by a hook join at the end and wait for the next frame, as in a walk
    // over every enabled component.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->_started) continue;
        call(c);
        if ((c->_missingHooks >> hook) & 1u) {
            // The class has no such hook: the base one ran, did nothing, and is not called again.
            if (c->_hookIndex[hook] == static_cast<int>(i) && list[i] == c) {
                list[i] = nullptr;
                c->_hookIndex[hook] = -1;
                _activeHoles = true;
            }
        }
    }
}

void Engine::Pause(bool paused) {
    for (size_t i = 0; i < _objects.size(); ++i) {
        GameObject* go = _objects[i].get();
        for (size_t k = 0; k < go->_components.size(); ++k) {
            Component* c = go->_components[k].get();
            if (c->_awoken && !c->_destroyQueued) c->OnApplicationPause(paused);
        }
    }
}

void Engine::Quit() {
    for (size_t i = 0; i < _objects.size(); ++i) {
        GameObject* go = _objects[i].get();
        for (size_t k = 0; k < go->_components.size(); ++k) {
            Component* c = go->_components[k].get();
            if (c->_awoken && !c->_destroyQueued) c->OnApplicationQuit();
        }
    }
}

void Engine::RunStarts() {
    // Components enabled inside a Start get theirs in the same pass.
    while (!_startQueue.empty()) {
        std::vector<Component*> batch;
        batch.swap(_startQueue);
        for (Component* c : batch) {
            if (!c) continue;
            c->_startQueued = false;
            if (c->_started || !c->_enabledState) continue;  // queued again on its next enable
            c->_started = true;
            c->Start();
        }
    }
}

// Squeezes out the blanks in order and corrects the index stored in each moved component: [A,
// null, B] becomes [A, B] and B's index goes from 2 to 1. Running it during a walk would shift
// components under RunHook's position.
void Engine::Compact() {
    if (!_activeHoles) return;
    size_t w = 0;
    for (size_t r = 0; r < _active.size(); ++r) {
        if (!_active[r]) continue;
        _active[w] = _active[r];
        _active[w]->_activeIndex = static_cast<int>(w);
        ++w;
    }
    _active.resize(w);
    for (int h = 0; h < Component::kHookCount; ++h) {
        std::vector<Component*>& list = _hooks[h];
        w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->_hookIndex[h] = static_cast<int>(w);
            ++w;
        }
        list.resize(w);
    }
    _activeHoles = false;
}

// ---- [SECTION] objects and lifecycle -------------------------------------------------------

GameObject* Engine::NewObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* go = owned.get();
    // A scene load destroys roots by this number. Before the first load it is -1, the same mark
    // DontDestroyOnLoad sets, so roots created then survive loads.
    go->_scene = _loadingScene >= 0 ? _loadingScene : _activeScene;
    _objects.push_back(std::move(owned));
    GameObject::ShapeChanged();
    if (parent) go->_transform.SetParent(parent, false);
    return go;
}

// Awake and OnEnable have run by the time this returns, unless an outer build is open; then they
// wait for that one to end. An empty template gives null.
GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    BeginBuild();
    GameObject* root = prefab ? prefab(parent) : nullptr;
    EndBuild();
    return root;
}

void Engine::BeginBuild() {
    ++_buildDepth;
}

void Engine::EndBuild() {
    if (_buildDepth == 0) {
        Log::Warn("EndBuild without BeginBuild; ignored");
        return;
    }
    if (--_buildDepth > 0) return;
    std::vector<Component*> pending;
    pending.swap(_pendingAwake);
    for (Component* c : pending) {
        if (!c) continue;
        c->_pendingAwake = false;
        if (!c->_destroyQueued) AwakeAndEnable(c);
    }
}

void Engine::OnComponentAdded(Component* c) {
    if (_buildDepth > 0) {
        c->_pendingAwake = true;
        _pendingAwake.push_back(c);
        return;
    }
    AwakeAndEnable(c);
}

void Engine::AwakeAndEnable(Component* c) {
    GameObject* go = c->_gameObject;
    if (!go->activeInHierarchy()) return;  // wakes when its object becomes active
    if (!c->_awoken) {
        // Set before Awake, so that switching the object off and on inside Awake does not call it
        // twice.
        c->_awoken = true;
        c->Awake();
    }
    // Awake may have disabled, deactivated or destroyed the component, or already enabled it
    // through OnEnabledChanged, so everything is checked afresh.
    if (c->_enabled && !c->_enabledState && !c->_destroyQueued && go->activeInHierarchy())
        EnableComponent(c);
}

// The lists are filled before OnEnable runs, so an OnEnable that switches its component off again
// finds the slots to blank. A component disabled before its Start is queued for it again here.
void Engine::EnableComponent(Component* c) {
    c->_enabledState = true;
    c->_activeIndex = static_cast<int>(_active.size());
    _active.push_back(c);
    const unsigned missing = c->missingHooks();
    for (int h = 0; h < Component::kHookCount; ++h) {
        if ((missing >> h) & 1u) continue;
        c->_hookIndex[h] = static_cast<int>(_hooks[h].size());
        _hooks[h].push_back(c);
    }
    if (!c->_started && !c->_startQueued) {
        c->_startQueued = true;
        _startQueue.push_back(c);
    }
    c->OnEnable();
}

// Slots are blanked, since erasing would shift the indices stored in other components and upset a
// walk in progress. An entry in the start queue stays behind; RunStarts skips it while the
// component is disabled.
void Engine::DisableComponent(Component* c) {
    c->_enabledState = false;
    if (c->_activeIndex >= 0 && c->_activeIndex < static_cast<int>(_active.size()) &&
        _active[c->_activeIndex] == c) {
        _active[c->_activeIndex] = nullptr;
        _activeHoles = true;
    }
    c->_activeIndex = -1;
    for (int h = 0; h < Component::kHookCount; ++h) {
        const int i = c->_hookIndex[h];
        if (i >= 0 && i < static_cast<int>(_hooks[h].size()) && _hooks[h][i] == c) {
            _hooks[h][i] = nullptr;
            _activeHoles = true;
        }
        c->_hookIndex[h] = -1;
    }
    c->OnDisable();
}

// Compares the state including parents: switching a child on under an inactive parent changes
// nothing, and no hook runs.
void Engine::OnActiveChanged(GameObject* go, bool wasActive) {
    bool now = go->activeInHierarchy();
    if (now == wasActive) return;
    if (now)
        ActivateTree(go);
    else
        DeactivateTree(go);
}

void Engine::OnEnabledChanged(Component* c) {
    if (c->_destroyQueued && c->_enabled) return;
    if (c->_enabled) {
        if (!c->_pendingAwake) AwakeAndEnable(c);
    } else if (c->_enabledState) {
        DisableComponent(c);
    }
}

// Wakes the parent before its children and stops at a child that is itself switched off.
// Components of an open build are left to EndBuild. The child list is copied because hooks may
// reparent.
void Engine::ActivateTree(GameObject* go) {
    if (!go->_activeSelf || go->_destroyQueued) return;
    for (size_t k = 0; k < go->_components.size(); ++k) {
        Component* c = go->_components[k].get();
        if (c->_pendingAwake || c->_destroyQueued) continue;
        if (!go->activeInHierarchy()) return;  // a hook deactivated it again
        AwakeAndEnable(c);
    }
    std::vector<Transform*> children = go->_transform.children();
    for (Transform* t : children) ActivateTree(t->gameObject());
}

void Engine::DeactivateTree(GameObject* go) {
    for (size_t k = 0; k < go->_components.size(); ++k) {
        Component* c = go->_components[k].get();
        if (c->_enabledState) DisableComponent(c);
        // Unlike disabling a single component, deactivation ends its routines, including those of
        // components already disabled.
        StopRoutinesOf(c);
    }
    std::vector<Transform*> children = go->_transform.children();
    for (Transform* t : children) DeactivateTree(t->gameObject());
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark goes on the root because scene loads test only roots; passing a child therefore
    // keeps the whole tree it belongs to.
    object->_transform.root()->gameObject()->_scene = -1;
    GameObject::ShapeChanged();
}

// "Desk/Slot3" splits into root "Desk" and rest "Slot3". If a matching root lacks the rest, the
// search goes on with the next root of that name.
GameObject* Engine::Find(std::string_view path) const {
    std::string_view first = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        first = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& o : _objects) {
            if (o->_transform.parent() || o->_destroyQueued || o->name() != first) continue;
            if (o->activeSelf() != (pass == 0)) continue;
            if (rest.empty()) return o.get();
            if (GameObject* found = o->Find(rest)) return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : _objects)
        if (!o->_transform.parent()) out.push_back(o.get());
    return out;
}

// ---- [SECTION] destroys --------------------------------------------------------------------

void Engine::Destroy(GameObject* object) {
    // Repeated calls queue the object once; it stays usable until RunDestroys.
    if (!object || object->_destroyQueued) return;
    object->_destroyQueued = true;
    GameObject::ShapeChanged();
    _destroyObjects.push_back({object, object->Life()});
}

void Engine::Destroy(Component* component) {
    if (!component || component->_destroyQueued) return;
    component->_destroyQueued = true;
    GameObject::ShapeChanged();
    _destroyComponents.push_back({component, component->Life()});
}

// Each round moves the queues into locals, since OnDestroy can append to them. The life token is
// tested before the pointer is touched: a child queued along with its parent may already be freed.
void Engine::RunDestroys() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto comps = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& [c, life] : comps)
            if (life->alive) DestroyComponentNow(c);
        auto objs = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& [o, life] : objs)
            if (life->alive) DestroyNow(o);
    }
}

void Engine::CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* t : go->_transform.children()) CollectTree(t->gameObject(), out);
}

// Works in passes over the whole tree: mark, disable, OnDestroy, detach, free. Marking first keeps
// hooks from enabling anything again, and freeing last lets an OnDestroy still reach the rest of
// the tree.
void Engine::DestroyNow(GameObject* go) {
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    for (GameObject* o : tree) {
        o->_destroyQueued = true;
        for (auto& c : o->_components) c->_destroyQueued = true;
    }
    for (GameObject* o : tree)
        for (size_t k = 0; k < o->_components.size(); ++k) {
            Component* c = o->_components[k].get();
            if (c->_enabledState) DisableComponent(c);
            StopRoutinesOf(c);
        }
    for (GameObject* o : tree)
        for (size_t k = 0; k < o->_components.size(); ++k) {
            Component* c = o->_components[k].get();
            if (c->_awoken) c->OnDestroy();
            StopRoutinesOf(c);  // OnDestroy may have started one
        }
    ForgetQueued();
    if (Transform* p = go->_transform._parent) {
        auto& sib = p->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), &go->_transform), sib.end());
        go->_transform._parent = nullptr;
    }
    for (GameObject* o : tree) o->_freeNow = true;
    GameObject::ShapeChanged();
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_freeNow; });
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->_enabledState) DisableComponent(c);
    StopRoutinesOf(c);
    if (c->_awoken) c->OnDestroy();
    StopRoutinesOf(c);
    ForgetQueued();
    GameObject* owner = c->_gameObject;  // read before the erase frees the component
    std::erase_if(owner->_components,
                  [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    owner->_ui.known = false;
    GameObject::ShapeChanged();
}

// The queues hold plain pointers, so this has to run before the memory is freed. Entries are
// nulled in place; RunStarts and EndBuild skip nulls.
void Engine::ForgetQueued() {
    for (auto& c : _startQueue)
        if (c && c->_destroyQueued && !c->_enabledState) c = nullptr;
    for (auto& c : _pendingAwake)
        if (c && c->_destroyQueued) c = nullptr;
}

// ---- [SECTION] scenes ----------------------------------------------------------------------

void Engine::RegisterScene(int buildIndex, std::string name, std::function<void()> build) {
    if (buildIndex < 0) {
        Log::Error(Format("scene \"%s\" has build index %d; indices start at 0", name.c_str(),
                          buildIndex));
        return;
    }
    // Registering index 3 first makes four entries; the gaps have no build function, so LoadScene
    // refuses them, yet they count in sceneCountInBuildSettings().
    if (static_cast<size_t>(buildIndex) >= _scenes.size()) _scenes.resize(buildIndex + 1);
    _scenes[buildIndex] = {std::move(name), std::move(build)};
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings() || !_scenes[buildIndex].build) {
        Log::Error(Format("scene %d is not registered (%d scenes in the build); load ignored",
                          buildIndex, sceneCountInBuildSettings()));
        return;
    }
    // A later call before the next frame replaces this one, so the last request wins.
    _pendingScene = buildIndex;
}

const std::string& Engine::activeSceneName() const {
    static const std::string none;
    return _activeScene >= 0 && _activeScene < sceneCountInBuildSettings()
               ? _scenes[_activeScene].name
               : none;
}

void Engine::CompleteSceneLoad() {
    int index = _pendingScene;
    // Cleared first, so a LoadScene call from a hook during this load is kept for the next frame.
    _pendingScene = -1;
    for (GameObject* r : Roots())
        if (r->_scene != -1 && !r->_freeNow) DestroyNow(r);
    _activeScene = index;
    _loadingScene = index;
    BeginBuild();
    _scenes[index].build();
    EndBuild();
    _loadingScene = -1;
    ++_sceneLoads;
}

// ---- [SECTION] routines --------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    if (!owner || !owner->isActiveAndEnabled()) {
        // A disabled component on an active object may still start a routine; a missing owner or
        // an inactive object refuses it.
        if (!owner || !owner->_gameObject || !owner->_gameObject->activeInHierarchy()) {
            Log::Warn(Format("routine not started: object \"%s\" is inactive",
                             owner ? owner->name().c_str() : "?"));
            return {};
        }
    }
    auto h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    state->root = h;
    state->leaf = h;
    h.promise().state = state.get();
    _routines.push_back(state);
    ++owner->_routineCount;
    // Runs the routine at once up to its first wait, so it may be finished before the handle is
    // returned. The list entry and the owner's count come first because Finish relies on them.
    Resume(state);
    return RoutineHandle(state);
}

// Runs the routine until it waits, ends or is stopped. The loop reads leaf again each turn, so
// with resumeNow set another coroutine of the same routine can go on without losing a frame. While
// running is set a stop is only noted, because destroying a coroutine that is not suspended is
// undefined behaviour; Finish follows at the end.
void Engine::Resume(const std::shared_ptr<RoutineState>& s) {
    s->running = true;
    s->wait = RoutineWait::None;
    do {
        s->resumeNow = false;
        s->leaf.resume();
    } while (s->resumeNow && !s->stopped && !s->done);
    s->running = false;
    auto root = coro::coroutine_handle<Routine::promise_type>::from_address(s->root.address());
    if (root.promise().error) {
        try {
            std::rethrow_exception(root.promise().error);
        } catch (const std::exception& e) {
            Log::Error(Format("routine of \"%s\" failed: %s", s->owner->name().c_str(), e.what()));
        } catch (...) {
            Log::Error(Format("routine of \"%s\" failed", s->owner->name().c_str()));
        }
        s->done = true;
    }
    if (s->done || s->stopped) Finish(*s);
}

// Clearing root makes a second call harmless: the frame is destroyed and the owner's count lowered
// once. The entry stays in _routines, which a caller may be walking, until ResumeRoutines sweeps
// it out.
void Engine::Finish(RoutineState& s) {
    if (s.root) {
        s.root.destroy();
        s.root = {};
        s.leaf = {};
        if (s.owner) --s.owner->_routineCount;
    }
    s.done = true;
    _routinesDirty = true;
}

// A handle whose routine is gone or done is ignored. A routine that stops itself is still running,
// so it is only marked and Resume finishes it.
void Engine::StopRoutine(const RoutineHandle& handle) {
    auto s = handle.state().lock();
    if (!s || s->done) return;
    s->stopped = true;
    if (!s->running) Finish(*s);
}

void Engine::StopRoutinesOf(Component* owner) {
    if (!owner || owner->_routineCount == 0) return;
    for (size_t i = 0; i < _routines.size(); ++i) {
        auto s = _routines[i];
        if (s->owner != owner || s->done) continue;
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
}

size_t Engine::RoutineCount() const {
    size_t n = 0;
    for (auto& s : _routines)
        if (!s->done) ++n;
    return n;
}

// Called twice a frame: with false after Update, with true after drawing. The frame comparison
// keeps a routine from resuming in the frame its wait began; end-of-frame waits have none, so one
// begun in Update ends in that same frame.
void Engine::ResumeRoutines(bool endOfFrame) {
    const long long frame = time.frameCount;
    for (size_t i = 0; i < _routines.size(); ++i) {
        std::shared_ptr<RoutineState> s = _routines[i];
        if (s->done || s->stopped || s->running) continue;
        bool ready = false;
        switch (s->wait) {
            case RoutineWait::EndOfFrame:
                ready = endOfFrame;
                break;
            case RoutineWait::NextFrame:
                ready = !endOfFrame && s->frame < frame;
                break;
            case RoutineWait::ScaledSeconds:
                ready = !endOfFrame && s->frame < frame && time.time + 1e-6 >= s->until;
                break;
            case RoutineWait::RealSeconds:
                ready = !endOfFrame && s->frame < frame && time.unscaledTime + 1e-6 >= s->until;
                break;
            case RoutineWait::Until:
                // The condition is tested once a frame, starting with the frame after the wait
                // began; an empty one never becomes ready.
                ready = !endOfFrame && s->frame < frame && s->predicate && s->predicate();
                break;
            case RoutineWait::None:
                ready = !endOfFrame && s->frame < frame;
                break;
        }
        if (ready) Resume(s);
    }
    if (_routinesDirty) {
        std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
        _routinesDirty = false;
    }
}

}  // namespace engine
