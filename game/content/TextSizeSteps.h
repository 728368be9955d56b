#pragma once
// The steps of the text size setting, read from text.json.
#include <filesystem>
#include <string>
#include <vector>

#include "game/services/TextSizeSetting.h"

/// The steps of text.json in `dir` (empty: the shipped content). A step whose factor is not a
/// number from 0.5 to 2 or whose name is empty makes the whole list fall back to the shipped
/// steps, logged with the file and the step.
std::vector<TextSizeStep> LoadTextSizeSteps(const std::filesystem::path& dir);
/// Reads the steps from a text.json's text; false with `error` when a step is unusable.
bool ParseTextSizeSteps(const std::string& text, std::vector<TextSizeStep>& out,
                        std::string& error);
