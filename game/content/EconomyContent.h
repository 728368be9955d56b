#pragma once
// Reads economy.json into the economy's plain data. Nothing here throws: a missing or damaged
// file is logged and replaced by the shipped copy, a damaged entry by its built-in value.
#include <filesystem>

#include "game/economy/EconomyData.h"

class EconomyContent {
public:
    EconomyContent() = delete;

    /// economy.json from `dir` (empty: the shipped folder), checked. With a `topLevel` (the part
    /// data's), the distance table is made to cover part levels 0..topLevel (logged when short).
    static EconomyData Load(const std::filesystem::path& dir, int topLevel = 0);
};
