#pragma once
// Whole files read into memory with the C library's stdio, so the loaders of content, remote
// settings and the font carry no stream library (it is most of the web download's weight
// among the standard library's parts).
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class FileBytes {
public:
    /// Every byte of `path`, or nothing when it cannot be opened or read to its end (a missing
    /// file, a folder, a read error).
    static std::optional<std::string> Read(const std::filesystem::path& path);
};

}  // namespace engine
