#pragma once
// The hub's events looked up by name, with a raise that reads its arguments from text. Only the
// headless runner's scripts use it; the game itself never looks an event up by name.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Math.h"
#include "game/core/GameAction.h"

namespace Orrinth::Manager {

struct EventEntry {
    std::string name;
    std::string signature;  // "int, bool"
    /// Parses `args` and raises the event; on bad arguments returns false with `error` set.
    std::function<bool(const std::vector<std::string>& args, std::string& error)> raise;
    /// Checks `args` without raising (object arguments are only looked up when raised).
    std::function<bool(const std::vector<std::string>& args, std::string& error)> check;
};

/// Every event of the hub, in catalogue order.
const std::vector<EventEntry>& AllEvents();
/// The event with that name, or null.
const EventEntry* FindEvent(std::string_view name);

/// Resolves a pointer argument from text (an object path); returns null when nothing matches.
/// `typeName` is the argument's class ("Planet"). Text "null" always means no object.
using PointerResolver = std::function<void*(std::string_view typeName, std::string_view text)>;
void SetPointerResolver(PointerResolver resolver);

namespace detail {

void* ResolvePointer(std::string_view typeName, std::string_view text);

template <class T>
struct ArgName;
#define ORRINTH_ARG_NAME(T, N)                  \
    template <>                                 \
    struct ArgName<T> {                         \
        static constexpr const char* value = N; \
    };
ORRINTH_ARG_NAME(bool, "bool")
ORRINTH_ARG_NAME(int, "int")
ORRINTH_ARG_NAME(int64_t, "long")
ORRINTH_ARG_NAME(float, "float")
ORRINTH_ARG_NAME(std::string, "string")
ORRINTH_ARG_NAME(engine::Vec2, "vector2")
ORRINTH_ARG_NAME(engine::Vec3, "vector3")
#undef ORRINTH_ARG_NAME
template <class T>
struct ArgName<T*> {
    static const char* Get();
};

template <class T>
std::string NameOf() {
    if constexpr (std::is_pointer_v<T>)
        return ArgName<T>::Get();
    else if constexpr (std::is_enum_v<T>)
        return EnumName(T{});
    else
        return ArgName<T>::value;
}

inline bool ParseFloat(std::string_view s, float& out) {
    std::string tmp(s);
    char* end = nullptr;
    out = std::strtof(tmp.c_str(), &end);
    return !tmp.empty() && end == tmp.c_str() + tmp.size();
}

template <class T>
bool ParseArg(std::string_view s, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (s == "true" || s == "1") return out = true, true;
        if (s == "false" || s == "0") return out = false, true;
        return false;
    } else if constexpr (std::is_same_v<T, float>) {
        return ParseFloat(s, out);
    } else if constexpr (std::is_integral_v<T>) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = std::string(s);
        return true;
    } else if constexpr (std::is_same_v<T, engine::Vec2> || std::is_same_v<T, engine::Vec3>) {
        constexpr int n = std::is_same_v<T, engine::Vec2> ? 2 : 3;
        for (int i = 0; i < n; ++i) {
            auto comma = s.find(',');
            if ((comma == std::string_view::npos) != (i == n - 1)) return false;
            if (!ParseFloat(s.substr(0, comma), out[i])) return false;
            if (i < n - 1) s.remove_prefix(comma + 1);
        }
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        return TryParse(s, out);
    } else if constexpr (std::is_pointer_v<T>) {
        if (s == "null") return out = nullptr, true;
        out = static_cast<T>(ResolvePointer(ArgName<T>::Get(), s));
        return out != nullptr;
    }
}

}  // namespace detail

/// Builds the by-name entry of one event.
template <class... Args>
EventEntry MakeEntry(Orrinth::Core::GameAction<Args...>& ev) {
    EventEntry e;
    e.name = ev.name;
    ((e.signature += (e.signature.empty() ? "" : ", ") + detail::NameOf<Args>()), ...);
    auto parse = [&ev, sig = e.signature](const std::vector<std::string>& args, std::string& error,
                                          bool raise) {
        if (args.size() != sizeof...(Args)) {
            error = ev.name + " takes " + std::to_string(sizeof...(Args)) + " argument(s) (" +
                    (sig.empty() ? "none" : sig) + "), got " + std::to_string(args.size());
            return false;
        }
        std::tuple<Args...> values{};
        bool ok = true;
        size_t i = 0;
        std::apply(
            [&](auto&... v) {
                ((ok = ok &&
                       (((!raise && std::is_pointer_v<std::decay_t<decltype(v)>>)
                             ? !args[i].empty()
                             : detail::ParseArg(args[i], v)) ||
                        (error = ev.name + ": argument " + std::to_string(i + 1) + " '" + args[i] +
                                 "' is not a " + detail::NameOf<std::decay_t<decltype(v)>>(),
                         false)),
                  ++i),
                 ...);
            },
            values);
        if (!ok) return false;
        if (raise) std::apply([&](auto&... v) { ev.Raise(v...); }, values);
        return true;
    };
    e.raise = [parse](const std::vector<std::string>& a, std::string& err) {
        return parse(a, err, true);
    };
    e.check = [parse](const std::vector<std::string>& a, std::string& err) {
        return parse(a, err, false);
    };
    return e;
}

}  // namespace Orrinth::Manager
