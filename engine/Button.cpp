/*
 * Turns pointer events into clicks or refusals and shows the button's state as a tint on its
 * graphic. IsInteractable decides whether a press or click counts, and ApplyTint derives the
 * colour afresh from the current flags.
 */
#include "engine/Button.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"

namespace engine {

void Button::Awake() {
    // A graphic assigned beforehand is kept. If none is found, ApplyTint does nothing.
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    ApplyTint();
}

void Button::SetInteractable(bool value) {
    _interactable = value;
    // Drops a held press, so enabling the button again doesn't show it as pressed.
    if (!value) _pressed = false;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Tap() {
    if (IsInteractable())
        onClick.Invoke();
    else if (isActiveAndEnabled())
        onRefused.Invoke();
}

void Button::LateUpdate() {
    // Canvas groups and the public colour fields can change without telling the button, so the
    // tint is refreshed every frame.
    ApplyTint();
}

void Button::OnDisable() {
    _pressed = false;
    if (Graphic* g = targetGraphic.get()) g->tint = Color::White();
}

void Button::OnPointerDown(const PointerEventData&) {
    // A press on a refusing button isn't recorded as held.
    _pressed = IsInteractable();
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    Tap();
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition != ButtonTransition::ColorTint) {
        g->tint = Color::White();
        return;
    }
    // Disabled wins over pressed, which matters when a canvas group blocks the button during a
    // hold.
    Color c = !_interactable || !CanvasGroup::AllowsInteraction(gameObject()) ? colors.disabledColor
              : _pressed                                                      ? colors.pressedColor
                                                                              : colors.normalColor;
    float m = colors.colorMultiplier;
    // A multiplier above 1 can't push a channel past 1: 0.78 times 1.5 is 1.17, stored as 1.
    g->tint = {Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)};
}

}  // namespace engine
