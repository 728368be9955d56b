/*
 * Shows a toast raised through OnMessageSent: the handler places the label and starts a coroutine
 * that sets the text, grows the label, waits, and shrinks it to nothing. The running flag spans
 * the whole coroutine and turns further messages away instead of queueing them.
 */
#include "game/services/PopupMessage.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

engine::RectTransform* RectOf(engine::Component* c) {
    return c->gameObject()->GetComponent<engine::RectTransform>();
}

}  // namespace

void PopupMessage::Awake() {
    // The label's own text, or the text on the plate it carries.
    messageTxt = gameObject()->GetComponent<engine::Text>();
    if (!messageTxt) messageTxt = gameObject()->GetComponentInChildren<engine::Text>(true);
}

void PopupMessage::OnEnable() {
    _subscriptions +=
        EventManager::OnMessageSent.Subscribe(Bind<&PopupMessage::OnMessageSentHandler>(this));
}

void PopupMessage::OnDisable() {
    _subscriptions.Release();
}

void PopupMessage::OnMessageSentHandler(std::string message, engine::Vec2 textPosition,
                                        float duration) {
    engine::RectTransform* rt = RectOf(this);
    if (rt) defaultPosition = rt->anchoredPosition();
    const float length =
        std::sqrt(textPosition.x * textPosition.x + textPosition.y * textPosition.y);
    // A near-zero vector means "leave the label where it is", so (0, 0) cannot be used as a
    // target; (0, 1) has length 1 and does move it.
    if (rt && length > 0.00001f) rt->SetAnchoredPosition(textPosition);
    if (running) return;
    // The finite test also catches NaN, which would pass the negative check because comparisons
    // with NaN are false.
    if (!std::isfinite(duration) || duration < 0) {
        engine::Log::Warn(
            engine::Format("message \"%s\": duration %f is not a duration; shown for 0 s",
                           message.c_str(), static_cast<double>(duration)));
        duration = 0;
    }
    StartCoroutine(ShowMessage(std::move(message), duration));
}

// The message is taken by value so that it lives in the coroutine's frame across suspensions. A
// duration of 1.5 keeps the toast up for about 0.2 + 1.5 + 0.1 = 1.8 s.
engine::Routine PopupMessage::ShowMessage(std::string message, float duration) {
    running = true;
    if (messageTxt) messageTxt->text = message;
    engine::Transform* t = transform();
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vec3(0.5f, 0.5f, 0.5f));
    // The wait ends on completion or when the tween stops being active, so killing it from
    // elsewhere cannot leave running set forever.
    engine::TweenHandle grow = engine::DOScale(t, 1.f, kShowSeconds);
    while (grow->IsActive() && !grow->IsComplete()) co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{duration};
    engine::TweenHandle shrink = engine::DOScale(t, 0.f, kHideSeconds);
    while (shrink->IsActive() && !shrink->IsComplete()) co_await engine::NextFrame{};
    running = false;
    if (engine::RectTransform* rt = RectOf(this)) rt->SetAnchoredPosition(defaultPosition);
}
