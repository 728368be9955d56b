#pragma once
// Tells the player why a tap did nothing. Every refused tap (no video to show, a greyed-out
// buy or upgrade button, a locked rocket) raises one short toast through OnMessageSent, placed
// beside the control that was tapped so it never hides it: above a control in the lower part
// of the screen, below one in the upper part.
#include <string>

#include "engine/Math.h"

namespace engine {
class Component;
}

class RefusalMessage {
public:
    /// The toast of a rewarded video that cannot be shown now.
    static const char* const kNoAd;
    /// Seconds a refusal toast stays.
    static constexpr float kSeconds = 1.5f;
    /// Reference pixels between the control's edge and the toast's centre.
    static constexpr float kGap = 130.f;

    /// Shows `text` beside `control` (its RectTransform; the label's place when it has none).
    static void Send(const std::string& text, const engine::Component* control);
    /// Shows that no rewarded video is available now, beside `control`.
    static void NoAdReady(const engine::Component* control);
    /// "<what>不足，还差 <amount>": what is missing and how much (`amount` already lettered).
    static std::string ShortBy(const std::string& what, const std::string& amount);
    /// Where the toast goes for `control`, as an anchored position of the toast label (reference
    /// pixels from the screen centre); (0, 0) leaves the label where it is.
    static engine::Vec2 PlaceNextTo(const engine::Component* control);
};
