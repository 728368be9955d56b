#pragma once
// The multicast list behind every game event. Each subscription is one entry with its own slot;
// the handle that Add returns ends it. Adding builds a new list and a raise walks the list that
// was current when it began, so a listener subscribed during a raise is first called by the
// next raise. A listener released during a raise (by itself or by another) is not called
// again, not even by the raise under way, and a destroyed component is skipped.
#include <algorithm>
#include <memory>
#include <vector>

#include "game/core/Listener.h"
#include "game/core/Subscription.h"

namespace Orrinth::Core {

template <class... Args>
class ListenerList {
public:
    using ListenerType = Listener<Args...>;
    struct Entry {
        ListenerType listener;
        std::shared_ptr<detail::SubscriptionSlot> slot;
    };
    using Entries = std::vector<Entry>;

    ListenerList() : _state(std::make_shared<State>()) {}
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    /// Ends every subscription, so that a handle outliving the list stays harmless.
    ~ListenerList() { Clear(); }

    /// Appends one listener (a listener already present is appended again) and returns the
    /// handle that unsubscribes it.
    [[nodiscard]] Subscription Add(const ListenerType& x) {
        return Subscription(std::weak_ptr<detail::SubscriptionOwner>(_state), Append(x));
    }
    /// Calls every subscribed listener of the current list once per entry, skipping those
    /// released since the raise began and destroyed components.
    void Invoke(Args... args) const {
        std::shared_ptr<const Entries> snapshot = _state->list;
        if (!snapshot) return;
        for (const Entry& e : *snapshot)
            if (e.slot->active && e.listener.alive()) e.listener(args...);
    }
    /// Ends every subscription.
    void Clear() {
        std::shared_ptr<const Entries> old = std::move(_state->list);
        _state->list.reset();
        if (old)
            for (const Entry& e : *old) e.slot->active = false;
    }
    /// Whether nobody listens.
    bool empty() const { return !_state->list; }
    size_t size() const { return _state->list ? _state->list->size() : 0; }

private:
    std::shared_ptr<detail::SubscriptionSlot> Append(const ListenerType& x) {
        auto slot = std::make_shared<detail::SubscriptionSlot>();
        auto next = std::make_shared<Entries>();
        if (_state->list) next->reserve(_state->list->size() + 1), *next = *_state->list;
        next->push_back(Entry{x, slot});
        _state->list = std::move(next);
        return slot;
    }

    struct State : detail::SubscriptionOwner {
        std::shared_ptr<const Entries> list;
        void Drop(const detail::SubscriptionSlot* slot) override {
            if (!list) return;
            const Entries& cur = *list;
            auto it = std::find_if(cur.begin(), cur.end(),
                                   [slot](const Entry& e) { return e.slot.get() == slot; });
            if (it == cur.end()) return;
            if (cur.size() == 1) {
                list.reset();
                return;
            }
            auto next = std::make_shared<Entries>();
            next->reserve(cur.size() - 1);
            next->insert(next->end(), cur.begin(), it);
            next->insert(next->end(), it + 1, cur.end());
            list = std::move(next);
        }
    };
    std::shared_ptr<State> _state;
};

}  // namespace Orrinth::Core
