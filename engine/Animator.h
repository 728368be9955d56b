#pragma once
// A small named-state machine for UI and scene animations. The renderer reads the current
// state and its normalised time to pose the object; the game fires triggers and sets
// parameters. Conventions:
//   - SetTrigger marks a trigger; the next Update of an enabled animator consumes every marked
//     trigger: the first transition (from the current state, then from any state) on a marked
//     trigger is taken, and marked triggers without a transition are dropped. A disabled
//     animator keeps its marks until it runs again.
//   - A state with a length and a next state moves on by itself once it has played through.
//   - Changes are immediate: IsInTransition is always false.
//   - Every trigger fired is recorded (the last 64) so tests and the renderer can see them.
// An animator without states is valid: triggers are recorded and consumed, nothing else.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Animator : public Component {
public:
    /// Playback speed factor for state time (0 freezes it).
    float speed = 1;

    /// Adds a state; `length` seconds (0: endless) after which it moves to `next` when set.
    void AddState(const std::string& name, float length = 0, const std::string& next = "");
    /// Adds a transition taken when `trigger` fires in state `from` ("" = any state).
    void AddTransition(const std::string& from, const std::string& trigger, const std::string& to);
    /// The state entered when the animator starts (the first state added by default).
    void SetDefaultState(const std::string& name);
    bool HasState(const std::string& name) const { return _states.count(name) != 0; }

    /// Marks a trigger for the next Update.
    void SetTrigger(const std::string& name);
    /// Clears a marked trigger.
    void ResetTrigger(const std::string& name);
    /// Whether a trigger is marked and not yet consumed.
    bool IsTriggerSet(const std::string& name) const { return _marked.count(name) != 0; }
    void SetBool(const std::string& name, bool v) { _bools[name] = v; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { _floats[name] = v; }
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v) { _ints[name] = v; }
    int GetInteger(const std::string& name) const;

    /// Jumps to a state at once (an unknown state is logged and ignored).
    void Play(const std::string& state, float normalizedTime = 0);
    /// The current state's name ("" before any state exists).
    const std::string& currentState() const { return _current; }
    /// Fraction of the current state played (grows past 1 for endless states; seconds / length,
    /// or plain seconds when the state has no length).
    float normalizedTime() const { return _normalizedTime; }
    /// Always false: state changes are immediate.
    bool IsInTransition(int /*layer*/ = 0) const { return false; }
    /// Triggers fired so far, oldest first (the last 64).
    const std::deque<std::string>& firedTriggers() const { return _fired; }
    /// The most recently fired trigger, or "".
    std::string lastTrigger() const { return _fired.empty() ? std::string() : _fired.back(); }
    /// Number of state changes so far (Play and transitions).
    int stateChanges() const { return _stateChanges; }

    void Update() override;

private:
    struct State {
        float length = 0;
        std::string next;
    };
    struct Transition {
        std::string from, trigger, to;
    };
    void Enter(const std::string& state, float normalizedTime);

    std::map<std::string, State> _states;
    std::vector<Transition> _transitions;
    std::map<std::string, bool> _marked;
    std::vector<std::string> _markOrder;
    std::map<std::string, bool> _bools;
    std::map<std::string, float> _floats;
    std::map<std::string, int> _ints;
    std::deque<std::string> _fired;
    std::string _current;
    std::string _default;
    float _normalizedTime = 0;
    int _stateChanges = 0;
};

}  // namespace engine
