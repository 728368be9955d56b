#pragma once
// A copy of the shipped content folder for one test, edited as a designer would edit the
// files, and removed when the test ends. Boot the game on it with HarnessBoot::contentDir.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

class ContentCopy {
public:
    ContentCopy() {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("orbit-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::copy(ORBIT_CONTENT_DIR, _dir, std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    const std::filesystem::path& dir() const { return _dir; }

    /// The file `name` ("modules.json") of the copy.
    nlohmann::json Read(const std::string& name) const {
        std::ifstream in(_dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return nlohmann::json::parse(ss.str());
    }
    /// Replaces the file `name` of the copy.
    void Write(const std::string& name, const nlohmann::json& doc) const {
        std::ofstream(_dir / name) << doc.dump(1);
    }

private:
    std::filesystem::path _dir;
};
