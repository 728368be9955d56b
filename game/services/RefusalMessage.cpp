/*
 * Raises short refusal toasts through OnMessageSent and works out where they go. Send asks
 * PlaceNextTo for a vertical offset beside the tapped control, and PopupMessage moves its label
 * there, or leaves it in place when the answer is (0, 0).
 */
#include "game/services/RefusalMessage.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"

using Orrinth::Manager::EventManager;

const char* const RefusalMessage::kNoAd = "refusal.no_ad";

engine::Vec2 RefusalMessage::PlaceNextTo(const engine::Component* control) {
    if (!control) return engine::Vec2(0, 0);
    auto* rt = control->gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (canvas) canvas = canvas->rootCanvas();
    // Only an overlay root canvas is handled; other render modes get the "stay" answer.
    if (!canvas || canvas->renderMode != engine::RenderMode::ScreenSpaceOverlay)
        return engine::Vec2(0, 0);
    const engine::Rect box = rt->ScreenRect();
    const engine::Vec2 low = canvas->ScreenToCanvasPoint(box.min());
    const engine::Vec2 high = canvas->ScreenToCanvasPoint(box.max());
    const engine::Vec2 half = canvas->rect().size() * 0.5f;
    // From the screen centre, as the toast label is anchored.
    const float bottom = low.y - half.y, top = high.y - half.y;
    const float centre = (bottom + top) * 0.5f;
    // With half.y = 960 the switch lies at 192. A control spanning -500 to -400 has its centre at
    // -450, so the toast goes to -400 + 130 = -270; one spanning 500 to 600 puts it at 500 - 130 =
    // 370.
    float y = centre <= half.y * 0.2f ? top + kGap : bottom - kGap;
    // Keep the whole line on the screen.
    const float margin = std::min(half.y, 160.f);
    // Capping the margin at half.y keeps the lower bound from exceeding the upper, as std::clamp
    // requires.
    y = std::clamp(y, -half.y + margin, half.y - margin);
    // Exactly (0, 0) would mean "stay"; nudge it.
    if (y == 0) y = 1;
    return engine::Vec2(0, y);
}

void RefusalMessage::Send(const std::string& text, const engine::Component* control) {
    EventManager::OnMessageSent.Raise(text, PlaceNextTo(control), kSeconds);
}

void RefusalMessage::NoAdReady(const engine::Component* control) {
    Send(Strings::Get(kNoAd), control);
}

std::string RefusalMessage::ShortBy(const std::string& what, const std::string& amount) {
    return Strings::Format("refusal.short_by", {what, amount});
}
