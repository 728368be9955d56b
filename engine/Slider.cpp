/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. The setters
 * and the pointer input all end in Set, which limits the value, stores it, redraws and then
 * notifies. Pointer positions are first turned into a fraction of the range.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

void Slider::Awake() {
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    _min = v;
    Set(_value, true);
}

// Setting the current value again fits it to the new range: with value 8, a maximum of 5 moves it
// to 5 and notifies.
void Slider::SetMaxValue(float v) {
    _max = v;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    Set(_value, true);
}

float Slider::Clamped(float v) const {
    // std::clamp needs its low bound first, so a range given backwards, such as 10 to 0, is sorted
    // here.
    float lo = std::min(_min, _max), hi = std::max(_min, _max);
    v = std::clamp(v, lo, hi);
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) {
        Log::Warn(Format("slider \"%s\": value is not a finite number; kept %g", name().c_str(),
                         static_cast<double>(_value)));
        return;
    }
    float next = Clamped(v);
    bool changed = next != _value;
    _value = next;
    // Redrawn even when the value is the same, because a new bound changes the fraction it stands
    // for.
    UpdateVisuals();
    // Comes last, so a listener already sees the stored value and the updated anchors.
    if (changed && notify) onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const {
    return InverseLerp(_min, _max, _value);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(LerpUnclamped(_min, _max, Clamp01(t)));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // With a fraction of 0.3, LeftToRight spans 0 to 0.3 across the parent and RightToLeft spans
    // 0.7 to 1.
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo(0, 0), hi(1, 1);
        int axis = horizontal ? 0 : 1;
        if (reversed)
            lo[axis] = 1 - n;
        else
            hi[axis] = n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo(0, 0), hi(1, 1);
        int axis = horizontal ? 0 : 1;
        // Equal anchors pin the handle to one position along the slider while it still stretches
        // across it.
        lo[axis] = hi[axis] = reversed ? 1 - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    if (!interactable || !CanvasGroup::AllowsInteraction(gameObject())) return;
    // Measured in the fill's parent, the area its anchors refer to, so the fill ends under the
    // pointer; the slider's own rect is the fallback.
    RectTransform* area = nullptr;
    if (RectTransform* fill = fillRect.get())
        if (Transform* p = fill->transform()->parent())
            area = p->gameObject()->GetComponent<RectTransform>();
    if (!area) area = gameObject()->GetComponent<RectTransform>();
    Vec2 local;
    if (!area || !area->ScreenPointToLocalPoint(screen, local)) return;
    Rect r = area->rect();
    bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float t = horizontal ? InverseLerp(r.xMin(), r.xMax(), local.x)
                         : InverseLerp(r.yMin(), r.yMax(), local.y);
    SetNormalizedValue(reversed ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e.position);
}

}  // namespace engine
