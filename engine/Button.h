#pragma once
// A pressable widget. It needs a raycast target (an Image or Text on its object or a child)
// to be hit; the EventSystem sends it the pointer and a press released over it calls onClick.
// Not interactable (its own flag or a canvas group's) means it still stops the touch and does
// not click; such a tap calls onRefused instead, so a greyed-out control can say why.
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/PointerHandler.h"
#include "engine/Ref.h"
#include "engine/UiEvent.h"

namespace engine {

enum class ButtonTransition { None, ColorTint };

/// Tints a button's graphic shows in each state (multiplied into its colour).
struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Button : public Component, public PointerHandler {
public:
    /// Called, in the order added, when the button is clicked while interactable.
    UiEvent<> onClick;
    /// Called, in the order added, when a tap is released over the button while it is active
    /// and enabled but not interactable (nothing else happens).
    UiEvent<> onRefused;
    ButtonTransition transition = ButtonTransition::ColorTint;
    ColorBlock colors;
    /// Graphic that shows the state tint; defaults to the Graphic on the same object.
    Ref<Graphic> targetGraphic;

    /// The button's own interactable flag.
    bool interactable() const { return _interactable; }
    /// Switches the button's own interactable flag.
    void SetInteractable(bool value);
    /// Own flag, every canvas group above allows it, and the button is active and enabled.
    bool IsInteractable() const;
    /// Whether a press that started on the button is being held.
    bool isPressed() const { return _pressed; }
    /// Clicks as a released press would (does nothing when not interactable).
    void Click();
    /// Taps as a released press would: clicks when interactable, else calls onRefused when
    /// the button is active and enabled.
    void Tap();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

private:
    void ApplyTint();
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine
