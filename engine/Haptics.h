#pragma once
// Vibration requests. The game calls Vibrate; a front-end that can vibrate installs a handler.
// Every call is recorded (the latest ones and a count per kind) so tests and headless runs can
// see what the game asked for.
#include <functional>
#include <vector>

namespace engine {

enum class HapticKind { Single = 0, Light = 1, Warning = 2, ButtonClick = 3, Heavy = 4 };

class Haptics {
public:
    /// Asks for a vibration of a kind: recorded, then passed to the handler if one is set.
    static void Vibrate(HapticKind kind);
    /// Installs the front-end's handler (empty: none). Returns the previous one.
    using Handler = std::function<void(HapticKind)>;
    static Handler SetHandler(Handler handler);
    /// The most recent calls, oldest first (at most kKeep).
    static const std::vector<HapticKind>& RecentCalls();
    /// Number of calls of a kind since the last Clear.
    static long long CallCount(HapticKind kind);
    /// Forgets the recorded calls.
    static void Clear();

    static constexpr size_t kKeep = 64;
};

}  // namespace engine
