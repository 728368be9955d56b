/*
 * Turns drags and taps on the viewport into a position of the content row. Dragging moves the row
 * freely within limits, and both release and tap go through ShowItem, which stores the current
 * index and snaps or eases the row. LateUpdate then sizes the items from wherever the row stands.
 * ShowItem works from itemSpacing alone, so item i has to sit at i * itemSpacing for it to end up
 * centred.
 */
#include "game/economy/RocketGallery.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"

using Orrinth::Manager::EventManager;

// An empty row gives 0, which also keeps std::clamp from getting an upper bound below its lower
// one.
int RocketGallery::Clamp(int index) const {
    if (items.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(items.size()) - 1);
}

// A viewport 1080 units wide that covers 540 screen pixels gives 0.5, so a 10 pixel drag moves the
// row 20 units. Falls back to 1 when a width is not positive, since OnDrag divides by the result.
float RocketGallery::Scale() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return 1;
    const float width = rt->rect().width;
    const float screen = rt->ScreenRect().width;
    return width > 0 && screen > 0 ? screen / width : 1;
}

void RocketGallery::ShowItem(int index, bool animate) {
    _current = Clamp(index);
    if (!content) return;
    if (_snap) _snap->Kill();
    // The row moves left to bring later items in: with a spacing of 480, item 2 is centred at x =
    // -960.
    const engine::Vec2 to(-itemSpacing * static_cast<float>(_current),
                          content->anchoredPosition().y);
    if (!animate) {
        content->SetAnchoredPosition(to);
        return;
    }
    engine::RectTransform* c = content;
    _snap = engine::Tweens::To<engine::Vec2>([c] { return c->anchoredPosition(); },
                                             [c](engine::Vec2 v) { c->SetAnchoredPosition(v); }, to,
                                             snapDuration)
                ->SetEase(engine::Ease::OutQuad)
                ->SetLink(this);
}

void RocketGallery::OnBeginDrag(const engine::PointerEventData&) {
    // A snap still easing would pull the row away from the finger.
    if (_snap) _snap->Kill();
}

void RocketGallery::OnDrag(const engine::PointerEventData& data) {
    if (!content || items.empty()) return;
    engine::Vec2 p = content->anchoredPosition();
    p.x += data.delta.x / Scale();
    // A little past either end, no further.
    const float last = -itemSpacing * static_cast<float>(items.size() - 1);
    // With three items 480 apart the row may travel from -1152 to 192, which is 0.4 of a spacing
    // past each end.
    p.x = std::clamp(p.x, last - itemSpacing * 0.4f, itemSpacing * 0.4f);
    content->SetAnchoredPosition(p);
}

void RocketGallery::OnEndDrag(const engine::PointerEventData&) {
    if (!content || itemSpacing <= 0) return;
    const float x = content->anchoredPosition().x;
    // Rounds to the nearest item: at spacing 480, x = -700 gives 1.46 and item 1, while x = -740
    // gives 1.54 and item 2.
    ShowItem(static_cast<int>(std::lround(-x / itemSpacing)), true);
}

void RocketGallery::OnPointerClick(const engine::PointerEventData& data) {
    if (data.dragging) return;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::RectTransform* item = items[i];
        if (!item || !item->gameObject()->activeInHierarchy()) continue;
        if (!item->ContainsScreenPoint(data.position)) continue;
        ShowItem(static_cast<int>(i), true);
        EventManager::OnRocketItemClicked.Raise(static_cast<int>(i));
        return;
    }
}

void RocketGallery::LateUpdate() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt || !content) return;
    const float half = rt->rect().width * 0.5f;
    const float x = content->anchoredPosition().x;
    for (engine::RectTransform* item : items) {
        if (!item) continue;
        // At least 1, so an item without width causes no division by zero below. With a half
        // viewport of 540 and a half item of 200, an item 480 off centre gets scale 0.3, and one
        // 540 off gets 0.
        const float itemHalf = std::max(1.f, item->rect().width * 0.5f);
        const float offset = std::fabs(item->anchoredPosition().x + x);
        const float s = std::clamp((half - offset) / itemHalf, 0.f, 1.f);
        item->transform()->SetLocalScale(engine::Vec3(s));
    }
}
