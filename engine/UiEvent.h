#pragma once
// A list of listeners that a widget calls (a button's click, a slider's value change).
// Invoking takes a snapshot, so a listener may add, remove or deactivate anything, the
// widget's own object included. A listener tied to an owner is skipped once the owner is gone.
#include <functional>
#include <vector>

#include "engine/Lifetime.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener that is called until RemoveAllListeners.
    void AddListener(Listener fn) { _listeners.push_back({std::move(fn), nullptr, false}); }
    /// Adds a listener that is skipped once `owner` has been destroyed.
    void AddListener(Listener fn, const Lifetime* owner) {
        _listeners.push_back({std::move(fn), owner ? owner->Life() : nullptr, owner != nullptr});
    }
    /// Removes every listener.
    void RemoveAllListeners() { _listeners.clear(); }
    /// Number of listeners (owned ones whose owner is gone included).
    size_t listenerCount() const { return _listeners.size(); }
    /// Calls every listener in the order they were added.
    void Invoke(Args... args) const {
        auto snapshot = _listeners;
        for (const auto& l : snapshot) {
            if (l.owned && (!l.life || !l.life->alive)) continue;
            if (l.fn) l.fn(args...);
        }
    }

private:
    struct Entry {
        Listener fn;
        LifeToken life;
        bool owned;
    };
    std::vector<Entry> _listeners;
};

}  // namespace engine
