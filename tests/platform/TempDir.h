#pragma once
// Test helpers: a fresh directory per test, removed afterwards, and a log capture.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tests/support/TestDir.h"

namespace platform::test {

// A fresh folder of the running test's own, removed afterwards.
using TempDir = ::TestDir;

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Collects log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        _old = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(_old)); }
    // Lines at `level` that contain `part`.
    int Count(engine::LogLevel level, const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.level == level && l.text.find(part) != std::string::npos;
        return n;
    }
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

private:
    engine::Log::Sink _old;
};

}  // namespace platform::test
