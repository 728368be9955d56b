#pragma once
// Where an installed game finds its data: beside the program, in
// <prefix>/share/orbit-garage/ when the program is <prefix>/bin/orbit-garage, and otherwise the
// build tree's copy that the build baked in (running from the build). Setting the environment
// variable ORBIT_NO_BUILD_PATHS (to anything) skips the build tree, so a test can prove that an
// installed copy stands on its own.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class InstallPaths {
public:
    /// The installed data folder: <folder of the running program>/../share/orbit-garage (empty when
    /// the program's own path cannot be read).
    static std::filesystem::path ShareDir();
    /// `relative` under ShareDir() when it exists there, else `buildPath` when it exists (and
    /// ORBIT_NO_BUILD_PATHS is unset); empty when neither. Every path looked at is appended to
    /// `tried`, for the error line of a caller that found nothing.
    static std::filesystem::path Find(const std::filesystem::path& relative,
                                      const std::filesystem::path& buildPath,
                                      std::vector<std::filesystem::path>& tried);
    /// The paths of `tried` joined with ", " for a log line.
    static std::string Join(const std::vector<std::filesystem::path>& tried);
};

}  // namespace engine
