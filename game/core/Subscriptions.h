#pragma once
// The subscriptions of one component, released together: a component keeps one of these as a
// member, adds to it where it subscribes (OnEnable, Awake) and calls Release() where it stops
// listening (OnDisable). Whatever is still held when the component goes is released then.
//
//   void Flame::OnEnable() { _subscriptions +=
//   EventManager::OnBoost.Subscribe(Bind<&Flame::OnBoostHandler>(this)); } void Flame::OnDisable()
//   { _subscriptions.Release(); }
#include <utility>
#include <vector>

#include "game/core/Subscription.h"

namespace Orrinth::Core {

class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Release(); }

    /// Keeps one more subscription until the next Release().
    Subscriptions& operator+=(Subscription s) {
        _held.push_back(std::move(s));
        return *this;
    }
    /// Unsubscribes everything held. A handler may call it from inside a raise.
    void Release() {
        std::vector<Subscription> held = std::move(_held);
        _held.clear();
        for (Subscription& s : held) s.Release();
    }
    /// Number of subscriptions held.
    size_t size() const { return _held.size(); }
    bool empty() const { return _held.empty(); }

private:
    std::vector<Subscription> _held;
};

}  // namespace Orrinth::Core
