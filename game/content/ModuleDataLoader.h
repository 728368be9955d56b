#pragma once
// Reads the part data (game/content/data/modules.json) into a ModuleDataSO. Nothing here
// throws: a missing or damaged file, or a damaged entry, is logged and replaced by the
// built-in values of that level, so every list always holds 23 levels.
#include <filesystem>
#include <string>

#include "game/rocket/ModuleDataSO.h"

class ModuleDataLoader {
public:
    /// Number of levels every list is filled to.
    static constexpr int kLevels = 23;

    /// Loads modules.json from `dir` (the game's --content DIR; empty: the shipped folder).
    static ModuleDataSO Load(const std::filesystem::path& dir);
    /// Loads the shipped folder's modules.json.
    static ModuleDataSO LoadDefault() { return Load({}); }
    /// Loads one file; missing, unreadable or not the shape of the shipped file → the shipped
    /// copy built into the game (logged).
    static ModuleDataSO LoadFile(const std::filesystem::path& file);
    /// Parses JSON text; `source` names it in log lines. Never throws: text that still trips a
    /// read falls back to the shipped copy.
    static ModuleDataSO LoadText(const std::string& text, const std::string& source);
    /// The built-in data: the same growth as the shipped file, used to fill gaps.
    static ModuleDataSO BuiltIn();

private:
    static ModuleDataSO LoadTextUnchecked(const std::string& text, const std::string& source);
};
