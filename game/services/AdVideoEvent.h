#pragma once
// The static callback lists raised when any advertisement starts or stops playing. The audio
// manager subscribes a method when enabled and unsubscribes it when disabled:
//   AdsManager::OnAnyAdVideoStarted += Orrinth::Core::Bind<&AudioManager::MuteHandler>(this);
//   AdsManager::OnAnyAdVideoStarted -= Orrinth::Core::Bind<&AudioManager::MuteHandler>(this);
// A listener whose component is destroyed is skipped.
#include "game/core/Listener.h"
#include "game/core/ListenerList.h"

class AdVideoEvent {
public:
    using ListenerType = Orrinth::Core::Listener<>;
    /// Subscribes `x` (again, if already present).
    AdVideoEvent& operator+=(const ListenerType& x) {
        _list.Add(x);
        return *this;
    }
    /// Unsubscribes the last occurrence of `x`.
    AdVideoEvent& operator-=(const ListenerType& x) {
        _list.Remove(x);
        return *this;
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
