#pragma once
// How far a text colour stands out from what lies under it, as phones' accessibility guides
// measure it: the ratio of the two colours' relative luminances (1 to 21). Body text wants 4.5,
// large text (24 CSS pixels, or 19 bold) 3.
#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace ui {

/// Ratio a label needs over its background: 4.5, or 3 for large text.
inline constexpr float kBodyContrast = 4.5f;
inline constexpr float kLargeContrast = 3.f;
/// CSS pixels from which text counts as large (plain, bold).
inline constexpr float kLargeTextPixels = 24.f;
inline constexpr float kLargeBoldTextPixels = 18.66f;

/// The relative luminance of a colour's sRGB components (alpha ignored), 0 (black) to 1 (white).
inline float RelativeLuminance(const engine::Color& c) {
    auto linear = [](float v) {
        v = std::clamp(v, 0.f, 1.f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

/// The contrast ratio of two opaque colours, 1 (the same) to 21 (black on white).
inline float ContrastRatio(const engine::Color& a, const engine::Color& b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// `top` (its alpha) painted over the opaque `under`.
inline engine::Color Over(const engine::Color& top, const engine::Color& under) {
    const float a = std::clamp(top.a, 0.f, 1.f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
            top.b * a + under.b * (1 - a), 1};
}

}  // namespace ui
