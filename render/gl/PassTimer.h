#pragma once
// Time per drawing pass, for profiling a software renderer: with ORBIT_PASS_TIMES set in the
// environment each pass ends with glFinish and its wall time is summed; every 100 frames the
// means are logged (the waits make the frame slower, so compare passes, not frames). Unset, it
// costs one test per pass.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "render/gl/Gl.h"

namespace render::pass_timer {

enum Pass { kClear, kOpaque, kSky, kTransparent, kFx, kWorldUi, kUi, kCount };

inline bool Enabled() {
    static const bool on = std::getenv("ORBIT_PASS_TIMES") != nullptr;
    return on;
}

struct State {
    std::chrono::steady_clock::time_point last;
    double sums[kCount] = {};
    int frames = 0;
};
inline State& Get() {
    static State s;
    return s;
}

inline void Begin() {
    if (!Enabled()) return;
    glFinish();
    Get().last = std::chrono::steady_clock::now();
}

inline void Mark(Pass p) {
    if (!Enabled()) return;
    glFinish();
    State& s = Get();
    const auto now = std::chrono::steady_clock::now();
    s.sums[p] += std::chrono::duration<double, std::milli>(now - s.last).count();
    s.last = now;
}

inline void EndFrame() {
    if (!Enabled()) return;
    State& s = Get();
    if (++s.frames < 100) return;
    static const char* names[kCount] = {"clear", "opaque", "sky", "transparent",
                                        "fx",    "labels", "ui"};
    std::string line = "renderer: pass times (ms):";
    for (int i = 0; i < kCount; ++i) {
        char part[48];
        std::snprintf(part, sizeof part, " %s %.2f", names[i], s.sums[i] / s.frames);
        line += part;
        s.sums[i] = 0;
    }
    engine::Log::Info(line);
    s.frames = 0;
}

}  // namespace render::pass_timer
