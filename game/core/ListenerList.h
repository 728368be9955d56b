#pragma once
// The immutable multicast list behind every game event. Subscribing and unsubscribing build a
// new list; a raise walks the list that was current when it began, so listeners may subscribe
// and unsubscribe from inside a raise and only later raises see the change.
#include <algorithm>
#include <memory>
#include <vector>

#include "game/core/Listener.h"

namespace Orrinth::Core {

template <class... Args>
class ListenerList {
public:
    using ListenerType = Listener<Args...>;
    using Entries = std::vector<ListenerType>;

    /// Appends one listener (a listener already present is appended again).
    void Add(const ListenerType& x) { Add(Entries{x}); }
    /// Appends every entry of `xs` in order.
    void Add(const Entries& xs) {
        if (xs.empty()) return;
        auto next = std::make_shared<Entries>();
        if (_list) next->reserve(_list->size() + xs.size()), *next = *_list;
        next->insert(next->end(), xs.begin(), xs.end());
        _list = std::move(next);
    }
    /// Removes the last occurrence of `x`; nothing happens when it is absent.
    void Remove(const ListenerType& x) { Remove(Entries{x}); }
    /// Removes the last place where the entries of `xs` stand in a row in the same order.
    void Remove(const Entries& xs) {
        if (!_list || xs.empty() || xs.size() > _list->size()) return;
        const Entries& cur = *_list;
        for (size_t start = cur.size() - xs.size() + 1; start-- > 0;) {
            if (!std::equal(xs.begin(), xs.end(), cur.begin() + static_cast<std::ptrdiff_t>(start))) continue;
            if (cur.size() == xs.size()) {
                _list.reset();
                return;
            }
            auto next = std::make_shared<Entries>();
            next->reserve(cur.size() - xs.size());
            next->insert(next->end(), cur.begin(), cur.begin() + static_cast<std::ptrdiff_t>(start));
            next->insert(next->end(), cur.begin() + static_cast<std::ptrdiff_t>(start + xs.size()), cur.end());
            _list = std::move(next);
            return;
        }
    }
    /// Calls every listener of the current list once per entry, skipping destroyed ones.
    void Invoke(Args... args) const {
        std::shared_ptr<const Entries> snapshot = _list;
        if (!snapshot) return;
        for (const ListenerType& l : *snapshot)
            if (l.alive()) l(args...);
    }
    /// Forgets every listener.
    void Clear() { _list.reset(); }
    /// Whether nobody listens.
    bool empty() const { return !_list; }
    size_t size() const { return _list ? _list->size() : 0; }
    /// The current entries (empty when nobody listens).
    const Entries& entries() const {
        static const Entries none;
        return _list ? *_list : none;
    }

private:
    std::shared_ptr<const Entries> _list;
};

}  // namespace Orrinth::Core
