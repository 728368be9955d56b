#pragma once
// Where the game keeps its files (save store, analytics log, remote configuration).
#include <filesystem>

namespace platform {

/// $XDG_DATA_HOME/orbit-garage when set and non-empty, else $HOME/.local/share/orbit-garage,
/// else ./orbit-garage-data.
std::filesystem::path DefaultDataDir();

}  // namespace platform
