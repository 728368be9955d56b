/*
 * Estimates from rough character widths, without the font, how many lines a text wraps to, and
 * searches for the largest size that fits a box. FitFontSize measures afresh at each size, since
 * line breaks move as the characters shrink.
 */
#include "game/core/TextFit.h"

#include <algorithm>

namespace {

// Line height of the renderer, in font sizes.
constexpr float kLineHeight = 1.2f;

float CharWidth(unsigned char first, int len) {
    // Every multi-byte character counts as full width, accented Latin letters included.
    if (len > 1) return 1.f;
    return first >= 'A' && first <= 'Z' ? 0.66f : 0.54f;
}

}  // namespace

int WrappedLines(std::string_view plain, float fontSize, float width, float* widestWord) {
    int lines = 0;
    float widest = 0;
    size_t start = 0;
    // With <=, an empty text counts as one line and "a\n" as two.
    while (start <= plain.size()) {
        size_t end = plain.find('\n', start);
        if (end == std::string_view::npos) end = plain.size();
        ++lines;
        float line = 0, word = 0;
        for (size_t i = start; i < end;) {
            const auto c = static_cast<unsigned char>(plain[i]);
            const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            const float w = CharWidth(c, len) * fontSize;
            i += static_cast<size_t>(len);
            if (len == 1 && c == ' ') {
                word = 0;
                line += w;
                continue;
            }
            word = len == 1 ? word + w : w;  // a CJK character may break from its neighbours
            widest = std::max(widest, word);
            line += w;
            // A word wider than the box is not moved when it already starts the line; it shows up
            // only in the widest width.
            if (line > width && line > word) {  // the word moves to a new line
                ++lines;
                line = word;
            }
        }
        start = end + 1;
    }
    if (widestWord) *widestWord = widest;
    return lines;
}

float FitFontSize(std::string_view plain, float fontSize, float width, float height,
                  float minScale) {
    // Written as !(x > 0) so that NaN is turned away too.
    if (plain.empty() || !(fontSize > 0) || !(width > 0) || !(height > 0)) return fontSize;
    // The lower clamp keeps the smallest size above zero, and reaching it ends the loop.
    const float smallest = fontSize * std::clamp(minScale, 0.1f, 1.f);
    for (float scale = 1.f;; scale -= 0.05f) {
        const float size = std::max(smallest, fontSize * scale);
        float widest = 0;
        const int lines = WrappedLines(plain, size, width, &widest);
        // Height has some slack: at size 20 in a box 24 high the limit is 26.4 + 4 = 30.4, so one
        // line (24) fits and two (48) do not.
        if ((widest <= width &&
             static_cast<float>(lines) * kLineHeight * size <= height * 1.1f + 0.2f * size) ||
            size <= smallest)
            return size;
    }
}
