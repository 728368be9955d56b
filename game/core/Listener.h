#pragma once
// A listener of a game event: an object together with one of its methods. Two listeners are
// equal when they name the same object and the same method.
//
//   _subscriptions +=
//   EventManager::OnLiftOff.Subscribe(Orrinth::Core::Bind<&RocketTrail::OnLiftOffHandler>(this));
//
// A listener bound to a scene component watches the component's life: once the component is
// destroyed the listener is skipped by every raise instead of calling into freed memory.
#include <string_view>
#include <type_traits>

#include "engine/Lifetime.h"

namespace Orrinth::Core {

template <class... Args>
class Listener {
public:
    using Thunk = void (*)(void* object, Args... args);

    Listener(void* object, Thunk thunk, std::string_view method, engine::LifeToken life = {})
        : _object(object), _thunk(thunk), _method(method), _life(std::move(life)) {}

    /// Calls the bound method.
    void operator()(Args... args) const { _thunk(_object, args...); }
    /// False once the bound component has been destroyed.
    bool alive() const { return !_life || _life->alive; }
    /// Name of the bound method ("OnLiftOffHandler").
    std::string_view MethodName() const { return _method; }
    const void* object() const { return _object; }

    bool operator==(const Listener& o) const { return _object == o._object && _thunk == o._thunk; }

private:
    void* _object;
    Thunk _thunk;
    std::string_view _method;
    engine::LifeToken _life;
};

namespace detail {

/// The bare method name of a member pointer, read once from the compiler's signature text.
template <auto M>
std::string_view MethodNameOf() {
    static const std::string_view name = [] {
        std::string_view s = __PRETTY_FUNCTION__;  // "... [with auto M = &Class::Method; ...]"
        auto eq = s.find("M = ");
        if (eq == std::string_view::npos) return std::string_view("listener");
        s.remove_prefix(eq + 4);
        auto end = s.find_first_of(";]");
        s = s.substr(0, end);
        auto colons = s.rfind("::");
        return colons == std::string_view::npos ? s : s.substr(colons + 2);
    }();
    return name;
}

template <class M>
struct MemberTraits;
template <class C, class... Args>
struct MemberTraits<void (C::*)(Args...)> {
    using Class = C;
    using ListenerType = Listener<Args...>;
    template <auto M>
    static void Call(void* object, Args... args) {
        (static_cast<C*>(object)->*M)(args...);
    }
};

}  // namespace detail

/// Builds the listener that calls `M` on `object`.
template <auto M>
auto Bind(typename detail::MemberTraits<decltype(M)>::Class* object) {
    using Traits = detail::MemberTraits<decltype(M)>;
    using C = typename Traits::Class;
    engine::LifeToken life;
    if constexpr (std::is_base_of_v<engine::Lifetime, C>) life = object->Life();
    return typename Traits::ListenerType(object, &Traits::template Call<M>,
                                         detail::MethodNameOf<M>(), std::move(life));
}

}  // namespace Orrinth::Core
