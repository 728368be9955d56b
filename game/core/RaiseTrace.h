#pragma once
// Optional tracing of raised events (the headless runner's --trace-events). Off by default; a
// raise only formats its arguments when an observer is installed.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Math.h"

namespace Orrinth::Core {

using RaiseObserver = std::function<void(std::string_view name, const std::string& args)>;
using PointerNamer = std::function<std::string(const void*)>;

/// Installs (or clears, with an empty function) the observer of every raise.
void SetRaiseObserver(RaiseObserver observer);
/// Installs how pointer arguments are described (the runner names scene components).
void SetPointerNamer(PointerNamer namer);

namespace detail {
extern RaiseObserver g_raiseObserver;
std::string DescribePointer(const void* p);

void AppendArg(std::string& o, bool v);
void AppendArg(std::string& o, const std::string& v);
void AppendArg(std::string& o, const engine::Vec2& v);
void AppendArg(std::string& o, const engine::Vec3& v);
/// Numbers read as a stream would print them: whole numbers in full, floats to six digits.
void AppendArg(std::string& o, long long v);
void AppendArg(std::string& o, float v);
template <class T>
void AppendArg(std::string& o, const T& v) {
    if constexpr (std::is_pointer_v<T>) {
        o += DescribePointer(static_cast<const void*>(v));
    } else if constexpr (std::is_enum_v<T>) {
        o += ToString(v);  // every event enum has a ToString beside it
    } else {
        static_assert(std::is_integral_v<T>,
                      "event arguments are numbers, texts, vectors, enums or pointers");
        AppendArg(o, static_cast<long long>(v));
    }
}

template <class... Args>
void NotifyRaise(std::string_view name, const Args&... args) {
    std::string o;
    bool first = true;
    ((o += (first ? "" : " "), AppendArg(o, args), first = false), ...);
    g_raiseObserver(name, o);
}
}  // namespace detail

}  // namespace Orrinth::Core
