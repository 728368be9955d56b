#pragma once
// Analytics, analytics events and attribution all end here: each event becomes one JSON line in
// analytics.jsonl in the data directory. Sending never blocks long, never throws and never
// fails the game; a write failure is logged once.
// The log stays small: once analytics.jsonl passes maxBytes() it becomes analytics.1.jsonl
// (replacing the one before) and a new analytics.jsonl starts, so the newest maxBytes() or more
// of whole lines are always there for a support request and both files together stay under
// about twice that.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace platform {

class AnalyticsSink {
public:
    /// The game's one sink.
    static AnalyticsSink& Instance();
    ~AnalyticsSink();
    /// Appends to analytics.jsonl in `dataDir` (created if needed); closes any file open before.
    void Open(const std::filesystem::path& dataDir);
    /// Closes the file; later events are only captured (if capture is on).
    void Close();
    /// Writes {"t": unix seconds, "client", "event", "params"} as one line.
    void Send(std::string_view client, std::string_view event, const nlohmann::json& params = {});
    /// Size past which analytics.jsonl is rotated (256 KiB, about a hundred flights).
    size_t maxBytes() const { return _maxBytes; }
    /// Changes that size (tests); at least one line is always kept.
    void SetMaxBytes(size_t bytes) { _maxBytes = bytes; }
    /// The rotated file beside analytics.jsonl.
    static constexpr const char* kRotatedName = "analytics.1.jsonl";
    /// Captures every sent event in memory as well (tests); works with no file open.
    void SetCapture(bool on) { _capture = on; }
    /// The events captured so far.
    const std::vector<nlohmann::json>& Captured() const { return _captured; }
    /// Forgets the captured events.
    void ClearCaptured() { _captured.clear(); }

private:
    void ReportFailure(const char* what);
    // Moves a full analytics.jsonl aside and opens a new one.
    void Rotate();

    std::FILE* _file = nullptr;
    size_t _size = 0;  // bytes in analytics.jsonl
    size_t _maxBytes = 256 * 1024;
    std::filesystem::path _path;
    bool _capture = false;
    bool _failing = false;
    std::vector<nlohmann::json> _captured;
};

}  // namespace platform
