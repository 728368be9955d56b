/*
 * Wraps a typed listener list in an event that can run one callback before its listeners and one
 * after them. The base class holds the name, both callbacks and the link to a destroy action; the
 * template adds the list, Subscribe and Raise. Constructors that take a destroy action hook
 * DestroyEvent to it, the others leave that call to the owner. The handle from Subscribe has to be
 * kept, since dropping it ends the subscription.
 */
#pragma once
// The second family of game events: zero to seven arguments and constructors that install the
// before/after callbacks. The hub uses the first family; this one can stand in for it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/Action.h"
#include "game/core/ListenerList.h"
#include "game/core/RaiseTrace.h"

namespace Orrinth::Test {

using Orrinth::Core::Action;
using Orrinth::Core::Listener;

class GameActionBase {
public:
    // Which side of the listeners a single callback runs on; All runs it on both.
    enum class RaiseType : int32_t { Pre = 0, Post = 1, All = 2 };

    virtual ~GameActionBase() = default;
    // Register() hands out this object's address, so a copy could not take over the registration.
    // With the copy operations deleted and no move declared, an event cannot be moved either.
    GameActionBase(const GameActionBase&) = delete;
    GameActionBase& operator=(const GameActionBase&) = delete;

    /// Empties the listener list; the event stays usable.
    virtual void DestroyEvent() = 0;

    std::string name;
    // May be empty, as may the one below; Raise skips an empty callback.
    std::function<void()> preRaiseAction;
    std::function<void()> postRaiseAction;

    /// Name only; not registered with any destroy callback.
    GameActionBase(std::string eventName, std::function<void()> onRaise, RaiseType raiseType)
        : name(std::move(eventName)) {
        SetRaiseActions(std::move(onRaise), raiseType);
    }
    GameActionBase(std::string eventName, std::function<void()> onPreRaise,
                   std::function<void()> onPostRaise)
        : name(std::move(eventName)),
          preRaiseAction(std::move(onPreRaise)),
          postRaiseAction(std::move(onPostRaise)) {}

protected:
    GameActionBase(std::string eventName, Action& destroyEvent) : name(std::move(eventName)) {
        Register(destroyEvent);
    }
    GameActionBase(std::string eventName, std::function<void()> onRaise, RaiseType raiseType,
                   Action& destroyEvent)
        : name(std::move(eventName)) {
        SetRaiseActions(std::move(onRaise), raiseType);
        Register(destroyEvent);
    }
    GameActionBase(std::string eventName, std::function<void()> onPreRaise,
                   std::function<void()> onPostRaise, Action& destroyEvent)
        : name(std::move(eventName)),
          preRaiseAction(std::move(onPreRaise)),
          postRaiseAction(std::move(onPostRaise)) {
        Register(destroyEvent);
    }
    explicit GameActionBase(std::string eventName) : name(std::move(eventName)) {}

    void RecordEvent() {}
    static void CheckNameFormatting(std::string_view, std::string_view, bool) {}

private:
    void Register(Action& destroyEvent) {
        // Only stores the call, so the virtual DestroyEvent is reached once the derived object is
        // complete. The event must still exist whenever destroyEvent runs.
        destroyEvent += [this] { DestroyEvent(); };
    }
    // Sets only the side asked for: with Pre, postRaiseAction keeps what it had, which is empty
    // during construction.
    void SetRaiseActions(std::function<void()> onRaise, RaiseType raiseType) {
        switch (raiseType) {
            case RaiseType::Pre:
                preRaiseAction = std::move(onRaise);
                break;
            case RaiseType::Post:
                postRaiseAction = std::move(onRaise);
                break;
            case RaiseType::All:
                // Copied first and moved second; the other way round this side would get an
                // emptied function. Each side owns its copy, so state captured by value is not
                // shared between them.
                preRaiseAction = onRaise;
                postRaiseAction = std::move(onRaise);
                break;
            default:
                break;  // values outside the enumeration install nothing
        }
    }
};

template <class... Args>
class GameAction : public GameActionBase {
    static_assert(sizeof...(Args) <= 7, "at most seven arguments");

public:
    using ListenerType = Listener<Args...>;
    using Callback = std::function<void()>;

    // The three constructors with a destroy action empty the listener list when that action runs.
    GameAction(std::string n, Action& destroyEvent) : GameActionBase(std::move(n), destroyEvent) {}
    GameAction(std::string n, Callback onRaise, RaiseType t, Action& destroyEvent)
        : GameActionBase(std::move(n), std::move(onRaise), t, destroyEvent) {}
    GameAction(std::string n, Callback onPre, Callback onPost, Action& destroyEvent)
        : GameActionBase(std::move(n), std::move(onPre), std::move(onPost), destroyEvent) {}
    // Without a destroy action, listeners stay until their handles are released or DestroyEvent is
    // called directly.
    explicit GameAction(std::string n) : GameActionBase(std::move(n)) {}
    GameAction(std::string n, Callback onRaise, RaiseType t)
        : GameActionBase(std::move(n), std::move(onRaise), t) {}
    GameAction(std::string n, Callback onPre, Callback onPost)
        : GameActionBase(std::move(n), std::move(onPre), std::move(onPost)) {}

    /// Calls the before callback, every listener in subscription order, then the after callback.
    void Raise(Args... args) {
        RecordEvent();
        // Both callbacks run even when nobody is subscribed, and they do not see the arguments.
        if (preRaiseAction) preRaiseAction();
        // The arguments are passed on without being moved from, because several listeners may need
        // the same values.
        _action.Invoke(args...);
        if (postRaiseAction) postRaiseAction();
    }
    /// Subscribes `x` until the returned handle is released or destroyed.
    [[nodiscard]] Orrinth::Core::Subscription Subscribe(const ListenerType& x) {
        CheckNameFormatting(x.MethodName(), name, true);
        return _action.Add(x);
    }

    // Only the listeners go. The name and both callbacks stay, so a later Raise still runs the
    // callbacks.
    void DestroyEvent() override { _action.Clear(); }
    size_t ListenerCount() const { return _action.size(); }

protected:
    Orrinth::Core::ListenerList<Args...> _action;
};

}  // namespace Orrinth::Test
