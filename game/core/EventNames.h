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
    /// Reads `args` as the event's arguments and, when `raise` is set, raises it; on bad
    /// arguments returns false with `error` set. One function per argument list, shared by
    /// every event that takes the same arguments.
    using Parse = bool (*)(Orrinth::Core::GameActionBase& event,
                           const std::vector<std::string>& args, std::string& error, bool raise);

    std::string name;
    std::string signature;  // "int, bool"
    Orrinth::Core::GameActionBase* event = nullptr;
    Parse parse = nullptr;

    /// Parses `args` and raises the event; on bad arguments returns false with `error` set.
    bool raise(const std::vector<std::string>& args, std::string& error) const {
        return parse(*event, args, error, true);
    }
    /// Checks `args` without raising (object arguments are only looked up when raised).
    bool check(const std::vector<std::string>& args, std::string& error) const {
        return parse(*event, args, error, false);
    }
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

namespace detail {

/// The argument list as the scripts write it ("int, bool"; empty without arguments).
template <class... Args>
std::string Signature() {
    std::string signature;
    ((signature += (signature.empty() ? "" : ", ") + NameOf<Args>()), ...);
    return signature;
}

/// Fills `error` for a wrong number of arguments; always false.
bool WrongCount(const std::string& event, size_t want, const std::string& signature, size_t got,
                std::string& error);
/// Fills `error` for argument `index` (from 0) that is not a `type`; always false.
bool WrongArgument(const std::string& event, size_t index, const std::string& text,
                   const std::string& type, std::string& error);

template <class... Args>
bool ParseEvent(Orrinth::Core::GameActionBase& base, const std::vector<std::string>& args,
                std::string& error, bool raise) {
    auto& ev = static_cast<Orrinth::Core::GameAction<Args...>&>(base);
    if (args.size() != sizeof...(Args))
        return WrongCount(ev.name, sizeof...(Args), Signature<Args...>(), args.size(), error);
    std::tuple<Args...> values{};
    bool ok = true;
    size_t i = 0;
    std::apply(
        [&](auto&... v) {
            ((ok = ok &&
                   (((!raise && std::is_pointer_v<std::decay_t<decltype(v)>>)
                         ? !args[i].empty()
                         : ParseArg(args[i], v)) ||
                    WrongArgument(ev.name, i, args[i], NameOf<std::decay_t<decltype(v)>>(), error)),
              ++i),
             ...);
        },
        values);
    if (!ok) return false;
    if (raise) std::apply([&](auto&... v) { ev.Raise(v...); }, values);
    return true;
}

}  // namespace detail

}  // namespace Orrinth::Manager
