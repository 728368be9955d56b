#include "engine/FileBytes.h"

#include <cstdio>
#include <memory>

namespace engine {

std::optional<std::string> FileBytes::Read(const std::filesystem::path& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.append(chunk, n);
        if (n < sizeof chunk) break;
    }
    // A folder opens but does not read; a failing disk stops part way: neither is the file.
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

}  // namespace engine
