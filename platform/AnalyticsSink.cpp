/*
 * Appends events as JSON lines to one open log file and swaps that file for a fresh one once it
 * grows past the limit. Open sets the path and the starting size; Send then builds the line,
 * captures it if asked, writes and flushes it, and calls Rotate when the running size passes the
 * limit. Failures in opening, writing or serialising end in ReportFailure, which logs the first of
 * a run and stays quiet until a write succeeds or Open is called again.
 */
#include "platform/AnalyticsSink.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace platform {

AnalyticsSink& AnalyticsSink::Instance() {
    static AnalyticsSink sink;
    return sink;
}

AnalyticsSink::~AnalyticsSink() {
    Close();
}

void AnalyticsSink::Open(const std::filesystem::path& dataDir) {
    Close();
    _failing = false;
    _path = dataDir / "analytics.jsonl";
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    _file = std::fopen(_path.c_str(), "a");
    if (!_file) {
        ReportFailure(std::strerror(errno));
        return;
    }
    const auto size = std::filesystem::file_size(_path, ec);
    // Append mode keeps the old content, so the count starts from what is on disk; an unreadable
    // size counts as 0.
    _size = ec ? 0 : static_cast<size_t>(size);
    if (_size > _maxBytes) Rotate();  // grown by an older build
}

void AnalyticsSink::Rotate() {
    // Closed before the rename because Windows can refuse to rename an open file.
    if (_file) std::fclose(_file);
    _file = nullptr;
    std::error_code ec;
    const std::filesystem::path rotated = _path.parent_path() / kRotatedName;
    std::filesystem::rename(_path, rotated, ec);
    const char* mode = "a";
    if (ec) {
        // The old lines cannot be kept aside: start again rather than grow without end.
        engine::Log::Warn(
            engine::Format("analytics: cannot move %s to %s (%s); it starts again empty",
                           _path.c_str(), rotated.c_str(), ec.message().c_str()));
        mode = "w";
    }
    _file = std::fopen(_path.c_str(), mode);
    // Zero fits both modes: after a successful rename "a" creates a new file, and "w" empties the
    // old one.
    _size = 0;
    if (!_file) ReportFailure(std::strerror(errno));
}

void AnalyticsSink::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
}

void AnalyticsSink::Send(std::string_view client, std::string_view event,
                         const nlohmann::json& params) {
    try {
        using namespace std::chrono;
        double t = duration<double>(system_clock::now().time_since_epoch()).count();
        nlohmann::json line = {{"t", t},
                               {"client", std::string(client)},
                               {"event", std::string(event)},
                               {"params", params.is_null() ? nlohmann::json::object() : params}};
        if (_capture) _captured.push_back(line);
        if (!_file) return;
        // Text that is not UTF-8 (a name from outside) is replaced rather than dropping the line.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        // Flushing per line hands it to the system at once, so a later crash of the process does
        // not lose it.
        if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() ||
            std::fflush(_file) != 0) {
            ReportFailure(std::strerror(errno));
            // The stream stays open, so the next Send tries again with the error flag cleared.
            std::clearerr(_file);
        } else {
            _failing = false;
            _size += text.size();
            // Tested after the write, so the line that crosses the limit stays whole: at limit
            // 100, 90 bytes plus a line of 20 makes 110, and all of it moves aside.
            if (_size > _maxBytes) Rotate();
        }
    } catch (const std::exception& e) {
        ReportFailure(e.what());
    }
}

void AnalyticsSink::ReportFailure(const char* what) {
    if (_failing) return;
    _failing = true;
    engine::Log::Warn(engine::Format("analytics: cannot write to %s (%s); events are dropped",
                                     _path.c_str(), what));
}

}  // namespace platform
