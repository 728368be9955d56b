/*
 * Works out a graphic's final colour and finds its canvas and rectangle by component lookup on
 * each call.
 */
#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

Color Graphic::drawColor() const {
    // Alphas 0.8 and 0.5 under groups giving 0.5 draw at 0.2.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
            DrawAlpha(CanvasGroup::EffectiveAlpha(gameObject()))};
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

}  // namespace engine
