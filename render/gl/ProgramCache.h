#pragma once
// Linked GL programs kept on disk between runs (one file per program under a folder of the
// data dir), so a later start loads each program the driver made before instead of compiling
// its sources again. A file is used only when it was written by the same driver (its version
// and renderer strings) for the same sources and its bytes are whole; anything else is a
// miss, logged once per file, and the program is compiled and the file written again.
// GL-free: ShaderProgram asks the driver for the binaries and hands them over here.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace render {

class ProgramCache {
public:
    /// The cache ShaderProgram uses; off until Open() is called.
    static ProgramCache& Instance();

    /// Keeps programs in `folder` (made when the first program is stored) for the driver
    /// named by `driver`. An empty folder switches the cache off.
    void Open(std::filesystem::path folder, std::string driver);
    /// Switches the cache off.
    void Close() { _folder.clear(); }
    bool enabled() const { return !_folder.empty(); }

    /// Hash of a program's sources: a stored binary is used only for the same hash.
    static uint64_t SourceHash(std::string_view vertex, std::string_view fragment);

    /// The stored binary of program `name` and its driver format; false when there is none
    /// usable (logged when a file was there but stale or damaged).
    bool Load(const std::string& name, uint64_t sourceHash, uint32_t& format,
              std::vector<uint8_t>& binary) const;
    /// Stores a program's binary (written whole or not at all); false, logged, when the file
    /// cannot be written.
    bool Store(const std::string& name, uint64_t sourceHash, uint32_t format,
               const std::vector<uint8_t>& binary) const;
    /// Drops a stored program the driver refused, so the next start does not try it again.
    void Forget(const std::string& name) const;

    /// The file program `name` is kept in.
    std::filesystem::path FileOf(const std::string& name) const;

private:
    std::filesystem::path _folder;
    std::string _driver;
};

}  // namespace render
