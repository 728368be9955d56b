#pragma once
// Analytics, analytics events and attribution all end here: each event becomes one JSON line in
// analytics.jsonl in the data directory. Sending never blocks long, never throws and never
// fails the game; a write failure is logged once.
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
    /// Captures every sent event in memory as well (tests); works with no file open.
    void SetCapture(bool on) { _capture = on; }
    /// The events captured so far.
    const std::vector<nlohmann::json>& Captured() const { return _captured; }
    /// Forgets the captured events.
    void ClearCaptured() { _captured.clear(); }

private:
    void ReportFailure(const char* what);

    std::FILE* _file = nullptr;
    std::filesystem::path _path;
    bool _capture = false;
    bool _failing = false;
    std::vector<nlohmann::json> _captured;
};

}  // namespace platform
