/*
 * Holds the two process-wide hooks for event tracing and the formatters that each append one raise
 * argument to a string. NotifyRaise joins their output with spaces and calls the observer
 * unconditionally, so an observer must be installed before it runs.
 */
#include "game/core/RaiseTrace.h"

#include <cstdio>

namespace Orrinth::Core {

namespace detail {
RaiseObserver g_raiseObserver;
PointerNamer g_pointerNamer;

std::string DescribePointer(const void* p) {
    // Null is answered before the namer is asked, so a namer never receives a null pointer.
    if (!p) return "null";
    if (g_pointerNamer) return g_pointerNamer(p);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

void AppendArg(std::string& o, bool v) {
    o += v ? "true" : "false";
}
void AppendArg(std::string& o, const std::string& v) {
    o += '"';
    o += v;
    o += '"';
}
void AppendArg(std::string& o, const engine::Vec2& v) {
    o += '(';
    AppendArg(o, v.x);
    o += ',';
    AppendArg(o, v.y);
    o += ')';
}
void AppendArg(std::string& o, const engine::Vec3& v) {
    o += '(';
    AppendArg(o, v.x);
    o += ',';
    AppendArg(o, v.y);
    o += ',';
    AppendArg(o, v.z);
    o += ')';
}
void AppendArg(std::string& o, long long v) {
    o += std::to_string(v);
}
void AppendArg(std::string& o, float v) {
    char buf[32];
    // %g keeps six significant digits: 0.1f prints as 0.1, 1234567.0f as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    o += buf;
}
}  // namespace detail

void SetRaiseObserver(RaiseObserver observer) {
    detail::g_raiseObserver = std::move(observer);
}
void SetPointerNamer(PointerNamer namer) {
    detail::g_pointerNamer = std::move(namer);
}

}  // namespace Orrinth::Core
