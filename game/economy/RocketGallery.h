#pragma once
// A swipeable row of items (the rocket shop's gallery): a drag moves the row and, on release,
// it snaps to the nearest item; a tap on an item brings it to the middle and raises
// OnRocketItemClicked with its index. Put it on the viewport widget (with a raycast target);
// `content` holds the items side by side, `itemSpacing` reference pixels apart.
#include <vector>

#include "engine/Component.h"
#include "engine/PointerHandler.h"
#include "engine/Tween.h"

namespace engine {
class RectTransform;
}

class RocketGallery : public engine::Component, public engine::PointerHandler {
public:
    engine::RectTransform* content = nullptr;
    std::vector<engine::RectTransform*> items;
    float itemSpacing = 480;
    float snapDuration = 0.25f;

    /// Centres item `index` (clamped to the items): snapped at once, or eased when `animate`.
    void ShowItem(int index, bool animate = false);
    /// The item nearest the middle.
    int CurrentIndex() const { return _current; }

    /// Shrinks the items towards the viewport's edges, hiding those past them.
    void LateUpdate() override;
    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;

private:
    /// Screen pixels per reference pixel of the viewport.
    float Scale();
    int Clamp(int index) const;
    int _current = 0;
    engine::TweenHandle _snap;
};
