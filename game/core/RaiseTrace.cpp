#include "game/core/RaiseTrace.h"

#include <cstdio>

namespace Orrinth::Core {

namespace detail {
RaiseObserver g_raiseObserver;
PointerNamer g_pointerNamer;

std::string DescribePointer(const void* p) {
    if (!p) return "null";
    if (g_pointerNamer) return g_pointerNamer(p);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}
}  // namespace detail

void SetRaiseObserver(RaiseObserver observer) {
    detail::g_raiseObserver = std::move(observer);
}
void SetPointerNamer(PointerNamer namer) {
    detail::g_pointerNamer = std::move(namer);
}

}  // namespace Orrinth::Core
