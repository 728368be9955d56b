#pragma once
// Base of everything drawn on a canvas (images, text labels): a colour, a tint that a button
// sets to show its state, and whether the widget takes touches.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    /// Whether touches stop on this widget (the EventSystem only hits raycast targets).
    bool raycastTarget = true;
    /// Multiplied into the colour when drawn; a button's transition colours land here.
    Color tint = Color::White();

    /// The colour to draw: colour x tint, alpha also x the canvas groups' alpha.
    Color drawColor() const;
    /// The alpha drawColor() gives when the canvas groups above multiply to `fade`.
    float DrawAlpha(float fade) const { return color.a * tint.a * fade; }
    /// The nearest canvas on this object or above it, or null.
    Canvas* canvas() const;
    /// The RectTransform on the same object, or null.
    RectTransform* rectTransform() const;
};

}  // namespace engine
