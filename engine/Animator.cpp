/*
 * Runs the state machine: states and transitions are registered by name, triggers are marked
 * between frames, and Update consumes the marks before it advances the state's time. State entries
 * made by Play, a trigger or the end of a state go through Enter, which restarts the time and
 * counts the change. Transitions may name states that don't exist yet, because targets are checked
 * only when taken.
 */
#include "engine/Animator.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void Animator::AddState(const std::string& name, float length, const std::string& next) {
    // A negative or NaN length fails the test and is stored as 0, which means endless. Adding a
    // known name again replaces its length and next state.
    _states[name] = {length > 0 ? length : 0, next};
    if (_default.empty()) _default = name;
    if (_current.empty()) _current = _default;
}

void Animator::AddTransition(const std::string& from, const std::string& trigger,
                             const std::string& to) {
    _transitions.push_back({from, trigger, to});
}

void Animator::SetDefaultState(const std::string& name) {
    if (!HasState(name)) {
        Log::Warn(Format("animator \"%s\": default state \"%s\" is not a state; kept \"%s\"",
                         this->name().c_str(), name.c_str(), _default.c_str()));
        return;
    }
    _default = name;
    // The current state follows the default only until the first Enter; after that the new default
    // is just stored.
    if (_stateChanges == 0) _current = name;
}

void Animator::SetTrigger(const std::string& name) {
    // A trigger fired twice before an Update keeps its first place in the order and is consumed
    // once, though _fired records both.
    if (!_marked.count(name)) _markOrder.push_back(name);
    _marked[name] = true;
    _fired.push_back(name);
    if (_fired.size() > 64) _fired.pop_front();
}

void Animator::ResetTrigger(const std::string& name) {
    _marked.erase(name);
    std::erase(_markOrder, name);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it != _floats.end() ? it->second : 0.f;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = _ints.find(name);
    return it != _ints.end() ? it->second : 0;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!HasState(state)) {
        Log::Warn(Format("animator \"%s\": no state \"%s\"; play ignored", name().c_str(),
                         state.c_str()));
        return;
    }
    Enter(state, normalizedTime);
}

void Animator::Enter(const std::string& state, float normalizedTime) {
    _current = state;
    _normalizedTime = normalizedTime;
    ++_stateChanges;
}

void Animator::Update() {
    // Triggers first, in the order they were fired; each takes at most one transition.
    std::vector<std::string> order;
    order.swap(_markOrder);
    _marked.clear();
    // Later triggers see the state entered by earlier ones: with A to B on x and B to C on y,
    // marking x then y goes from A to C in one Update.
    for (const std::string& trigger : order) {
        const Transition* pick = nullptr;
        for (const auto& t : _transitions)
            if (t.trigger == trigger && t.from == _current) {
                pick = &t;
                break;
            }
        if (!pick)
            for (const auto& t : _transitions)
                if (t.trigger == trigger && t.from.empty()) {
                    pick = &t;
                    break;
                }
        // When the picked transition leads to an unknown state the trigger is spent without a
        // change; no other transition is tried.
        if (pick && HasState(pick->to)) Enter(pick->to, 0);
    }
    auto it = _states.find(_current);
    if (it == _states.end()) return;
    float dt = Time::deltaTime() * speed;
    const State& s = it->second;
    // With length 2 and dt 0.5 the fraction grows by 0.25. A state entered by a trigger above
    // already receives this frame's time.
    _normalizedTime += s.length > 0 ? dt / s.length : dt;
    // Moves on at most once per Update, and time beyond the end is dropped: 1.1 starts the next
    // state at 0.
    if (s.length > 0 && _normalizedTime >= 1 && !s.next.empty() && HasState(s.next))
        Enter(s.next, 0);
}

}  // namespace engine
