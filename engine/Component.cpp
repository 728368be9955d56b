/*
 * Holds the parts of a component that reach outside it: enabling and routines are passed on to the
 * engine, while class numbers and missing hooks are kept in tables shared by all components.
 * NoHook() writes the hook table and missingHooks() reads it, both by typeIndex().
 */
#include "engine/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

Component::~Component() {
    MarkDestroyed();
}

int Component::TypeIndexOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, int> indices;
    // size() is read before the insertion, so new classes get 0, 1, 2 and so on; a known class
    // keeps its first number.
    return indices.emplace(std::type_index(type), static_cast<int>(indices.size())).first->second;
}

namespace {

// Per class of component (by type index): the hooks it is known not to have.
std::vector<unsigned>& MissingHooksByType() {
    static std::vector<unsigned> missing;
    return missing;
}

}  // namespace

void Component::NoHook(Hook h) {
    // Recorded for the whole class as well, so an override that called the base hook would mark
    // every component of its class as lacking it.
    _missingHooks |= 1u << h;
    auto& byType = MissingHooksByType();
    const auto i = static_cast<size_t>(typeIndex());
    if (i >= byType.size()) byType.resize(i + 1, 0);
    byType[i] |= 1u << h;
}

unsigned Component::missingHooks() const {
    const auto& byType = MissingHooksByType();
    const auto i = static_cast<size_t>(typeIndex());
    return _missingHooks | (i < byType.size() ? byType[i] : 0u);
}

const std::string& Component::name() const {
    static const std::string empty;
    return _gameObject ? _gameObject->name() : empty;
}

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    Engine::Current().OnEnabledChanged(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    // A handle whose state is gone, or whose routine belongs to another component, is ignored.
    if (auto s = handle.state().lock(); s && s->owner == this)
        Engine::Current().StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    Engine::Current().StopRoutinesOf(this);
}

}  // namespace engine
