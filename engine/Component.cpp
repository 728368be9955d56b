#include "engine/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

Component::~Component() { MarkDestroyed(); }

int Component::TypeIndexOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, int> indices;
    return indices.emplace(std::type_index(type), static_cast<int>(indices.size())).first->second;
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
    if (auto s = handle.state().lock(); s && s->owner == this) Engine::Current().StopRoutine(handle);
}

void Component::StopAllCoroutines() { Engine::Current().StopRoutinesOf(this); }

}  // namespace engine
