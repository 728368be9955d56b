/*
 * Picks the data directory from the environment, falling back to one under the working directory.
 * It only builds the path and creates nothing.
 */
#include "platform/DataDir.h"

#include <cstdlib>

namespace platform {

std::filesystem::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg) / "orbit-garage";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "orbit-garage";
    return std::filesystem::path(".") / "orbit-garage-data";
}

}  // namespace platform
