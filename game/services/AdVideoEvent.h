#pragma once
// The static callback lists raised when any advertisement starts or stops playing. The audio
// manager subscribes a method when enabled and releases the handle when disabled:
//   _subscriptions +=
//   AdsManager::OnAnyAdVideoStarted.Subscribe(Orrinth::Core::Bind<&AudioManager::MuteHandler>(this));
//   _subscriptions.Release();
// A listener whose component is destroyed is skipped.
#include "game/core/Listener.h"
#include "game/core/ListenerList.h"

class AdVideoEvent {
public:
    using ListenerType = Orrinth::Core::Listener<>;
    /// Subscribes `x` (again, if already present) until the returned handle is released or
    /// destroyed.
    [[nodiscard]] Orrinth::Core::Subscription Subscribe(const ListenerType& x) {
        return _list.Add(x);
    }
    /// Calls every listener in subscription order.
    void Invoke() const { _list.Invoke(); }
    /// Number of listener entries.
    size_t size() const { return _list.size(); }
    /// Drops every listener (tests).
    void Clear() { _list.Clear(); }

private:
    Orrinth::Core::ListenerList<> _list;
};
