#pragma once
// How big a label's text can be to fit its rectangle once wrapped as the renderer wraps it (at
// spaces, between CJK characters), from the width of the characters: CJK a font size wide,
// Latin capitals about two thirds of it, other Latin characters a little over half.
#include <string_view>

/// The number of lines `plain` takes at `fontSize` in a box `width` wide, and (through
/// `widestWord`) the width of its widest unbreakable word.
int WrappedLines(std::string_view plain, float fontSize, float width, float* widestWord = nullptr);
/// The largest size from `fontSize` down to `fontSize` × `minScale` (in 5% steps) at which
/// `plain` fits a `width` × `height` box; `fontSize` × `minScale` when none does.
float FitFontSize(std::string_view plain, float fontSize, float width, float height,
                  float minScale = 0.6f);
