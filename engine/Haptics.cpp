/*
 * Records each vibration request in one shared state, then passes it to the installed handler, if
 * there is one.
 */
#include "engine/Haptics.h"

#include <array>

#include "engine/Log.h"

namespace engine {

namespace {

struct State {
    Haptics::Handler handler;
    std::vector<HapticKind> recent;
    std::array<long long, 5> counts{};
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void Haptics::Vibrate(HapticKind kind) {
    int k = static_cast<int>(kind);
    // The kind indexes counts, so a value outside 0..4 is replaced before use.
    if (k < 0 || k >= 5) {
        Log::Warn(Format("haptic kind %d is unknown; treated as Single", k));
        kind = HapticKind::Single;
        k = 0;
    }
    State& s = S();
    ++s.counts[static_cast<size_t>(k)];
    // At 64 entries the oldest goes first, so the list never exceeds kKeep.
    if (s.recent.size() >= kKeep) s.recent.erase(s.recent.begin());
    s.recent.push_back(kind);
    if (s.handler) s.handler(kind);
}

Haptics::Handler Haptics::SetHandler(Handler handler) {
    Handler old = std::move(S().handler);
    S().handler = std::move(handler);
    return old;
}

const std::vector<HapticKind>& Haptics::RecentCalls() {
    return S().recent;
}

long long Haptics::CallCount(HapticKind kind) {
    int k = static_cast<int>(kind);
    // Unlike Vibrate, an unknown kind is not taken as Single here; it gives 0.
    return k >= 0 && k < 5 ? S().counts[static_cast<size_t>(k)] : 0;
}

void Haptics::Clear() {
    S().recent.clear();
    S().counts.fill(0);
}

}  // namespace engine
