#pragma once
// Game events of the event hub: a name and a multicast list of typed listeners. Zero to three
// arguments.
//
//   _subscriptions += EventManager::OnBoost.Subscribe(Bind<&Flame::OnBoostHandler>(this));
//   EventManager::OnBoost.Raise(true);
//   _subscriptions.Release();   // unsubscribes (so does the component's end)
#include <functional>
#include <string>
#include <string_view>

#include "game/core/Action.h"
#include "game/core/ListenerList.h"
#include "game/core/RaiseTrace.h"
#include "game/core/Subscription.h"

namespace Orrinth::Core {

class GameActionBase {
public:
    virtual ~GameActionBase() = default;
    GameActionBase(const GameActionBase&) = delete;
    GameActionBase& operator=(const GameActionBase&) = delete;

    /// Empties the listener list; the event stays usable.
    virtual void DestroyEvent() = 0;

    std::string name;

protected:
    /// Stores the name (the hub's events, emptied by EventManager::Destroy).
    explicit GameActionBase(std::string eventName) : name(std::move(eventName)) {}
    /// Stores the name and registers DestroyEvent with the owner's destroy callback.
    GameActionBase(std::string eventName, Action& destroyEvent) : name(std::move(eventName)) {
        destroyEvent += [this] { DestroyEvent(); };
    }
    /// Hook at the start of each raise with arguments; nothing is recorded.
    void RecordEvent() {}
    /// Hook on every subscription change; no naming rule is enforced.
    static void CheckNameFormatting(std::string_view /*applicantName*/,
                                    std::string_view /*targetName*/, bool /*isSub*/) {}
};

template <class... Args>
class GameAction : public GameActionBase {
    static_assert(sizeof...(Args) <= 3, "hub events take at most three arguments");

public:
    using ListenerType = Listener<Args...>;

    explicit GameAction(std::string eventName) : GameActionBase(std::move(eventName)) {}
    GameAction(std::string eventName, Action& destroyEvent)
        : GameActionBase(std::move(eventName), destroyEvent) {}

    /// Calls every listener in subscription order.
    void Raise(Args... args) {
        if constexpr (sizeof...(Args) > 0) RecordEvent();
        if (detail::g_raiseObserver) detail::NotifyRaise(name, args...);
        _action.Invoke(args...);
    }
    /// Subscribes `x` (again, if already present) until the returned handle is released or
    /// destroyed.
    [[nodiscard]] Subscription Subscribe(const ListenerType& x) {
        CheckNameFormatting(x.MethodName(), name, true);
        return _action.Add(x);
    }

    void DestroyEvent() override { _action.Clear(); }
    /// Number of listener entries (tests and diagnostics).
    size_t ListenerCount() const { return _action.size(); }

protected:
    ListenerList<Args...> _action;
};

}  // namespace Orrinth::Core
