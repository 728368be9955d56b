#pragma once
// A value between minValue and maxValue shown as a fill (gauges, experience bars). The value
// is always clamped into the range (and rounded with wholeNumbers); a change calls
// onValueChanged. When interactable, pressing or dragging on it sets the value from the pointer.
#include "engine/Component.h"
#include "engine/PointerHandler.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/UiEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerHandler {
public:
    /// Called with the new value whenever SetValue changes it.
    UiEvent<float> onValueChanged;
    /// The fill: its anchors are set to cover the filled part of its parent.
    Ref<RectTransform> fillRect;
    /// Optional knob: anchored at the fill's end.
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    /// Sets the range bounds; the value is clamped again (with notification).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);

    float value() const { return _value; }
    /// Sets the value (clamped, rounded when wholeNumbers); notifies when it changed.
    void SetValue(float v);
    /// Sets the value without calling onValueChanged.
    void SetValueWithoutNotify(float v);
    /// The value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);

    float _min = 0, _max = 1, _value = 0;
    bool _wholeNumbers = false;
};

}  // namespace engine
