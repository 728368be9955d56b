#pragma once
// A text label on a canvas. Rich text is on by default and understands the tags the game's
// labels use:
//   <size=N> absolute size, <size=N%> percent of fontSize, <size=+N>/<size=-N> relative to
//   fontSize, </size>;
//   <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA> or a name (black, white, red, green, blue, yellow,
//   orange, purple, grey/gray, cyan, magenta), quotes allowed, </color>;
//   <b>, </b>; line breaks as "\n", "\r\n" and <br>.
// A closing tag with nothing open is dropped; any other tag, or one with a value it cannot
// read, stays in the text as written. Parse() does no measuring: the renderer lays the runs out.
#include <string>
#include <vector>

#include "engine/Graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A stretch of text in one style on one line.
struct TextRun {
    std::string text;  // UTF-8
    float fontSize = 0;
    Color color;
    bool bold = false;
    int line = 0;  // 0 = first line
    bool operator==(const TextRun&) const = default;
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;

    /// The text split into styled runs (tags applied, line breaks as line numbers).
    std::vector<TextRun> Parse() const;
    /// The visible characters without tags, lines joined by '\n'.
    std::string PlainText() const;
    /// Reads a colour written as in a <color=...> tag; false when it is not one.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
