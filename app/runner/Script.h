#pragma once
// The headless runner's touch-and-event scripts. One command per line:
//   <seconds> raise <Event> [args...]       raise a hub event (quote text with spaces)
//   <seconds> down|move|up <x> <y>          the touch in viewport units (0..1, origin bottom left)
//   <seconds> tap <x> <y>                   down, and up one frame later
//   <seconds> tap-object <path>             tap the screen point of a scene object
//   ("Desk/*/Booster":
//                                           the first active match under any child; "*2" the
//                                           second)
//   <seconds> drag-object <from> <to> [s]   drag between two objects over s seconds (0.5; at most
//   3600) <seconds> pref <KEY>=<TYPE>:<VALUE>      write a save entry (read by the next scene load)
// Blank lines and lines starting with # are ignored.
#include <string>
#include <vector>

#include "engine/Math.h"

struct ScriptCommand {
    enum class Kind { Raise, Down, Move, Up, Tap, TapObject, DragObject, Pref };
    double time = 0;
    Kind kind = Kind::Raise;
    std::string event;
    std::vector<std::string> args;
    engine::Vec2 viewport{0, 0};
    std::string path, path2;
    float duration = 0.5f;
    int line = 0;
};

/// Parses a whole script; on the first bad line returns false with an error naming it.
bool ParseScript(const std::string& text, const std::string& fileName,
                 std::vector<ScriptCommand>& out, std::string& error);
/// Splits a line into words; double quotes group words with spaces.
std::vector<std::string> SplitWords(const std::string& line, bool& ok);
