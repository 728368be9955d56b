/*
 * Fits a root overlay canvas to the screen and lays out its UI tree when something changed.
 * scaleFactor() links reference pixels to screen pixels, and rect(), the point conversions and
 * Place() all build on it. LateUpdate places the canvas first and then compares the layout clock
 * with the value kept from the last layout.
 */
#include "engine/Canvas.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    // On a 540x1920 screen with the default reference and match 0.5, the logs are -1 and 0, so the
    // scale is 2^-0.5 = 0.707.
    float s = std::exp2(LerpUnclamped(logW, logH, Clamp01(matchWidthOrHeight)));
    // A zero screen size makes the logs infinite; falling back to 1 keeps rect() from dividing by
    // zero.
    return s > 0 && std::isfinite(s) ? s : 1.f;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->uiParts().canvas) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* top = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) top = c;
    return top;
}

Rect Canvas::rect() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay && isRootCanvas()) {
        float s = scaleFactor();
        float w = static_cast<float>(Screen::width()) / s,
              h = static_cast<float>(Screen::height()) / s;
        return {-w * 0.5f, -h * 0.5f, w, h};
    }
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) return rt->rect();
    return {};
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) const {
    return screen / scaleFactor();
}

Vec2 Canvas::CanvasToScreenPoint(Vec2 canvasPoint) const {
    return canvasPoint * scaleFactor();
}

void Canvas::Place() {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    Transform* t = transform();
    float s = scaleFactor();
    t->SetPosition(Vec3(static_cast<float>(Screen::width()) * 0.5f,
                        static_cast<float>(Screen::height()) * 0.5f, 0));
    t->SetRotation(Quat(1, 0, 0, 0));
    // The parent's scale is divided out so the world scale comes to s: with s = 0.5 under a parent
    // scaled by 2, the local scale is 0.25.
    Vec3 ps = t->parent() ? t->parent()->lossyScale() : Vec3(1);
    t->SetLocalScale(
        Vec3(ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s));
}

void Canvas::LateUpdate() {
    if (!isRootCanvas()) return;  // the root lays out the whole tree
    // renderMode is a plain public field, so a change to it can only be noticed by comparing here.
    if (renderMode != _laidOutMode) {
        _laidOutMode = renderMode;
        RectTransform::LayoutChanged();
    }
    Place();  // a new screen size or scale moves the canvas, which counts as a change
    if (RectTransform::UnchangedSince(transform(), _laidOut)) return;
    RectTransform::LayoutTree(transform(), _laidOut);
    // Read after the layout, so clock steps made during LayoutTree do not cause another layout
    // next frame.
    _laidOut = RectTransform::LayoutVersion();
}

}  // namespace engine
