#pragma once
// A subscription to a game event, held by whoever listens. The listener stays subscribed for as
// long as the handle lives: destroying or releasing the handle unsubscribes it, so nobody
// unsubscribes by hand. A handle is move-only and safe in every order of teardown: when the
// event was emptied (the hub's Destroy) or has itself gone first, releasing does nothing.
//
//   _subscriptions += EventManager::OnBoost.Subscribe(Bind<&Flame::OnBoostHandler>(this));
#include <memory>

namespace Orrinth::Core {

namespace detail {

/// The flag a raise reads before calling one listener; false once its subscription ends.
struct SubscriptionSlot {
    bool active = true;
};

/// What a handle tells when it releases: the list that holds its slot.
class SubscriptionOwner {
public:
    virtual ~SubscriptionOwner() = default;
    /// Takes the slot out of the list.
    virtual void Drop(const SubscriptionSlot* slot) = 0;
};

}  // namespace detail

class Subscription {
public:
    /// An empty handle (subscribed to nothing).
    Subscription() = default;
    /// Built by an event's Subscribe.
    Subscription(std::weak_ptr<detail::SubscriptionOwner> owner,
                 std::shared_ptr<detail::SubscriptionSlot> slot)
        : _owner(std::move(owner)), _slot(std::move(slot)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept = default;
    /// Releases what this handle held, then takes over the other's subscription.
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Release();
            _owner = std::move(other._owner);
            _slot = std::move(other._slot);
        }
        return *this;
    }
    ~Subscription() { Release(); }

    /// Unsubscribes now: the listener is not called again, not even by a raise under way.
    /// Releasing twice, or after the event was emptied or destroyed, does nothing.
    void Release() {
        auto slot = std::move(_slot);
        auto owner = std::move(_owner);
        _slot.reset();
        _owner.reset();
        if (!slot || !slot->active) return;
        slot->active = false;
        if (auto list = owner.lock()) list->Drop(slot.get());
    }
    /// Whether the listener is still subscribed.
    bool active() const { return _slot && _slot->active; }

private:
    std::weak_ptr<detail::SubscriptionOwner> _owner;
    std::shared_ptr<detail::SubscriptionSlot> _slot;
};

}  // namespace Orrinth::Core
