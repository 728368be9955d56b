#pragma once
// Reads economy.json into the economy's plain data. Nothing here throws: a missing or damaged
// file is logged and replaced by the shipped copy, a damaged entry by its built-in value.
#include <filesystem>

#include "game/economy/EconomyData.h"

class EconomyContent {
public:
    EconomyContent() = delete;

    /// economy.json from `dir` (empty: the shipped folder), checked.
    static EconomyData Load(const std::filesystem::path& dir);
};
