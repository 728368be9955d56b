#pragma once
// A text label on a canvas. Rich text is on by default and understands the tags the game's
// labels use:
//   <size=N> absolute size, <size=N%> percent of fontSize, <size=+N>/<size=-N> relative to
//   fontSize, <size=Nem>, <size=Npx>, </size>;
//   <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA> or a name (black, white, red, green, blue, yellow,
//   orange, purple, grey/gray, cyan, magenta), quotes allowed, </color>;
//   <b>, </b>, <i>, </i>; line breaks as "\n", "\r\n" and <br>.
// Markup never shows as characters: anything tag-shaped (a '<', an optional '/', a name of
// ASCII letters, digits, '-' or '_' that starts with a letter, then '>' or '=value>' or
// ' attributes>', at most 128 characters, on one line) is a tag. A tag the label does not style
// (<u>, <font=...>, a misspelt name) or whose value it cannot read is dropped, and so is a
// closing tag with nothing open. A tag left open runs to the end of the text. A '<' that does not
// start a tag ("a < b", "<3", "<等级>") is text. Parse() does no measuring: the renderer lays the
// runs out.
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
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

/// How a label's glyphs stand out from what lies under them: an outline around every glyph and
/// a soft shadow under it, each off while its colour is transparent. Widths, offsets and the
/// softness are in ems (the run's font size); an outline is never thinner than a pixel.
struct TextEffects {
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0.08f;
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0.03f, -0.06f};  // x right, y up
    float shadowSoftness = 0.06f;
    bool operator==(const TextEffects&) const = default;
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;
    /// Outline and shadow (its label style).
    TextEffects effects;

    /// The player's text size: every label's sizes times this (1 = as built). The renderer
    /// shrinks a label back where the larger text would leave its rectangle.
    static inline float sizeScale = 1;

    /// The text split into styled runs (tags applied, line breaks as line numbers).
    std::vector<TextRun> Parse() const;
    /// The visible characters without tags, lines joined by '\n'.
    std::string PlainText() const;
    /// Reads a colour written as in a <color=...> tag; false when it is not one.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
