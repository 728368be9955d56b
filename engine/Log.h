#pragma once
// The game's log: one line per message on stderr, optionally captured by a sink (tests, the
// runner's log file). Lines read "[level] text".
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warn, Error };

class Log {
public:
    /// Writes an informational line.
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    /// Writes a warning: something was wrong and a safe default was used.
    static void Warn(std::string_view text) { Write(LogLevel::Warn, text); }
    /// Writes an error line.
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    /// Writes a line at the given level.
    static void Write(LogLevel level, std::string_view text);
    /// Replaces the sink (empty function: stderr). Returns the previous sink.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static Sink SetSink(Sink sink);
    /// Lines below this level are dropped (default Info).
    static void SetMinLevel(LogLevel level);
};

/// printf-style formatting into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
