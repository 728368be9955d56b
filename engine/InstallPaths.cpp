/*
 * Finds data files by trying the installed folder first and the build's path second, noting each
 * candidate before testing it so that a failed search can be reported in full. In a web build
 * there is no search: the build's path is returned unchecked.
 */
#include "engine/InstallPaths.h"

#include <cstdlib>
#include <system_error>

namespace engine {

std::filesystem::path InstallPaths::ShareDir() {
#ifdef __EMSCRIPTEN__
    return {};  // the page's files sit at the paths the build gave them
#else
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    // Two steps up drop the program name and its folder: /usr/bin/orbit-garage gives
    // /usr/share/orbit-garage.
    return (exe.parent_path().parent_path() / "share" / "orbit-garage").lexically_normal();
#endif
}

std::filesystem::path InstallPaths::Find(const std::filesystem::path& relative,
                                         const std::filesystem::path& buildPath,
                                         std::vector<std::filesystem::path>& tried) {
#ifdef __EMSCRIPTEN__
    tried.push_back(buildPath);
    (void)relative;
    return buildPath;  // embedded in the page at the build's path
#else
    std::error_code ec;
    const std::filesystem::path share = ShareDir();
    if (!share.empty()) {
        const std::filesystem::path installed = share / relative;
        tried.push_back(installed);
        // With an error code exists() does not throw; a path that cannot be examined counts as
        // absent.
        if (std::filesystem::exists(installed, ec)) return installed;
    }
    const char* skip = std::getenv("ORBIT_NO_BUILD_PATHS");
    // A variable that is set but empty does not skip the build path.
    if (!buildPath.empty() && !(skip && *skip)) {
        tried.push_back(buildPath);
        if (std::filesystem::exists(buildPath, ec)) return buildPath;
    }
    return {};
#endif
}

std::string InstallPaths::Join(const std::vector<std::filesystem::path>& tried) {
    std::string out;
    for (const auto& p : tried) out += (out.empty() ? "" : ", ") + p.string();
    return out.empty() ? "(none)" : out;
}

}  // namespace engine
