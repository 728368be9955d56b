#pragma once
// Reads the string tables (strings.<language>.json under the content folder, each a JSON object of
// id -> text, checked like every content file) into Strings.
#include <filesystem>
#include <string>
#include <vector>

/// The languages the game ships a table for ("zh", "en"), from the shipped content's names.
std::vector<std::string> ShippedLanguages();
/// Loads every shipped language's table from `dir` (a damaged or missing file plays the shipped
/// copy, logged). The language in use stays as it was when it still has a table.
void LoadStringTables(const std::filesystem::path& dir);
