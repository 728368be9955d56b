#pragma once
// Draws the mediation client's full-screen placeholder advertisement and the banner from the
// client's state: a dark panel over everything, a title, the countdown, a skip button while it
// counts and a close button after it. Its buttons are the client's close and skip.
#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class AdPlaceholder : public engine::Component {
public:
    /// The full-screen panel (active only while an advertisement plays).
    engine::GameObject* panel = nullptr;
    engine::Text* kindLabel = nullptr;
    engine::Text* countdownLabel = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* skipButton = nullptr;
    /// The banner's stand-in strip (active while the client shows a banner).
    engine::GameObject* banner = nullptr;

    void Awake() override;
    /// Follows the client after it has been stepped this frame.
    void LateUpdate() override;

private:
    void Refresh();
};
