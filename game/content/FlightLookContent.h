#pragma once
// Reads flightfx.json into the flight's look (FlightLookData): the sky from the ground to
// space, the target planet in the sky, the engine's flame, smoke, streaks, boost and overheat
// looks, and the landing. Nothing here throws: a damaged file is logged and the built-in look
// is used.
#include <filesystem>
#include <string>

#include "game/flight/FlightLookData.h"

class FlightLookContent {
public:
    FlightLookContent() = delete;

    /// flightfx.json from `dir` (empty: the shipped folder), checked.
    static FlightLookData Load(const std::filesystem::path& dir);
    /// The look in `text` (`source` names it in the log); a bad value keeps the whole built-in
    /// look, logged with what was expected.
    static FlightLookData Parse(const std::string& text, const std::string& source);
};
