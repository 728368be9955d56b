#pragma once
// The one-line toast: any part of the game shows a message by raising OnMessageSent. One
// message at a time; a message raised while another is showing is dropped. The text is the
// label's own or, on a label that is a plate, its child's.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "game/core/Subscriptions.h"

namespace engine {
class Text;
}

class PopupMessage : public engine::Component {
public:
    /// Seconds of the grow-in and of the shrink-away.
    static constexpr float kShowSeconds = 0.2f;
    static constexpr float kHideSeconds = 0.1f;

    engine::Text* messageTxt = nullptr;
    /// A message is showing.
    bool running = false;
    /// The anchored position the label returns to.
    engine::Vec2 defaultPosition{0, 0};

    /// Shows `message` for `duration` seconds of game time, at `textPosition` unless (0, 0).
    void OnMessageSentHandler(std::string message, engine::Vec2 textPosition, float duration);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowMessage(std::string message, float duration);
    Orrinth::Core::Subscriptions _subscriptions;
};
