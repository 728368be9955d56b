#pragma once
// Reads the part data (game/content/data/modules.json) into a ModuleDataSO. The file's
// "topLevel" is the number of part levels, and every list holds exactly that many. Nothing here
// throws: a missing or damaged file, or a damaged entry, is logged and replaced by the built-in
// values of that level.
#include <filesystem>
#include <string>

#include "game/rocket/ModuleDataSO.h"

class ModuleDataLoader {
public:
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
    /// The built-in data for the shipped number of levels: the same growth as the shipped file,
    /// used to fill gaps.
    static ModuleDataSO BuiltIn();
    /// The built-in data for `levels` levels (clamped to 1..ModuleDataSO::kMaxLevels); levels
    /// past the shipped ones keep growing in capacity and heat and keep the top level's look.
    static ModuleDataSO BuiltIn(int levels);
    /// The shipped file's "topLevel": the number of levels used when a file's own is bad.
    static int ShippedTopLevel();

private:
    static ModuleDataSO LoadTextUnchecked(const std::string& text, const std::string& source);
};
