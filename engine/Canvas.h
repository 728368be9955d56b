#pragma once
// The root of a piece of overlay UI. A screen-space overlay canvas covers the whole screen and
// is drawn above the 3D scene; its UI units are reference pixels of a 1080x1920 portrait
// screen, scaled to the real screen by scaleFactor(). Disabling the canvas hides its tree and
// stops it from taking touches (the objects stay active).
//
// Placement: a root overlay canvas puts its own transform at the screen centre with a uniform
// scale of scaleFactor(), so every UI object's world position is in screen pixels (origin at
// the bottom left) and a child's local units are reference pixels.
//
// Scale with screen size, match 0.5, logarithmic:
//   scale = 2 ^ lerp(log2(screenW / 1080), log2(screenH / 1920), matchWidthOrHeight)
// so a screen half the reference size in both directions has scale 0.5 and a wider or taller
// screen than the reference splits the difference.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rect.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Overlay canvases draw and take touches in this order (higher on top).
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    /// 0 follows the width, 1 the height.
    float matchWidthOrHeight = 0.5f;

    /// Reference pixels to screen pixels for the current screen size.
    float scaleFactor() const;
    /// The canvas area in its own local units, centred on its transform (overlay: the screen
    /// in reference pixels; world space: the size of its RectTransform, or empty).
    Rect rect() const;
    /// Whether this canvas has no canvas above it.
    bool isRootCanvas() const;
    /// The topmost canvas of this canvas's tree (itself when root).
    Canvas* rootCanvas();

    /// A screen point (pixels) as a canvas point (reference pixels from the bottom left).
    Vec2 ScreenToCanvasPoint(Vec2 screen) const;
    /// A canvas point (reference pixels from the bottom left) as a screen point.
    Vec2 CanvasToScreenPoint(Vec2 canvasPoint) const;

    /// Puts a root overlay canvas's transform over the screen (called before any UI layout).
    void Place();
    /// Lays out every RectTransform of the tree, so the renderer reads settled transforms
    /// (when anything a layout reads changed since the last time).
    void LateUpdate() override;

private:
    uint64_t _laidOut = 0;  // the layout clock after the last layout of the tree (0: never)
    RenderMode _laidOutMode = RenderMode::ScreenSpaceOverlay;
};

}  // namespace engine
