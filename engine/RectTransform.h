#pragma once
// The rectangle of a UI object, placed on the object next to its Transform. The rectangle is
// laid out inside the parent's rectangle (the canvas for a top-level widget):
//   - anchorMin/anchorMax are fractions of the parent rectangle; equal anchors pin a point,
//     different anchors stretch the widget with the parent;
//   - sizeDelta is the size beyond the anchor span (the plain size for pinned anchors);
//   - pivot is the fraction of the widget that sits at the anchor point plus anchoredPosition;
//   - rotation and scale come from the Transform and turn/scale about the pivot.
// Layout writes the Transform's local x and y; moving the Transform directly (a position tween,
// SetPosition to a screen point) is picked up as a new anchoredPosition, so both ways of
// moving a widget agree. Units are the canvas's reference pixels; screen values are pixels
// with the origin at the bottom left.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rect.h"

namespace engine {

class Canvas;
class Transform;

class RectTransform : public Component {
public:
    Vec2 anchorMin();
    void SetAnchorMin(Vec2 v);
    Vec2 anchorMax();
    void SetAnchorMax(Vec2 v);
    /// Sets both anchors at once.
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 pivot();
    void SetPivot(Vec2 v);
    /// Offset of the pivot from the anchor point, in reference pixels.
    Vec2 anchoredPosition();
    void SetAnchoredPosition(Vec2 v);
    /// Size beyond the anchor span, in reference pixels.
    Vec2 sizeDelta();
    void SetSizeDelta(Vec2 v);

    /// The rectangle in the object's local space, relative to the pivot.
    Rect rect();
    /// The four corners in world space: bottom left, top left, top right, bottom right. Under
    /// an overlay canvas world space is screen pixels.
    void GetWorldCorners(Vec3 corners[4]);
    /// The screen-pixel box around the widget (overlay canvases).
    Rect ScreenRect();
    /// Whether a screen point lies on the widget (rotation included).
    bool ContainsScreenPoint(Vec2 screen);
    /// A screen point in the widget's local space (relative to the pivot); false when the
    /// widget's matrix cannot be inverted (zero scale).
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local);
    /// A local point (relative to the pivot) as a screen point.
    Vec2 LocalPointToScreenPoint(Vec2 local);
    /// The pivot's screen position.
    Vec2 screenPosition();
    /// Moves the widget so its pivot sits at a screen point.
    void SetScreenPosition(Vec2 screen);
    /// The nearest canvas on this object or above it, or null.
    Canvas* canvas() const;

    /// Recomputes this widget's layout from the parents down to it (nothing to do when no
    /// input of any layout changed since it was last laid out).
    void Sync();
    /// Lays out every widget in the tree under `root` (the canvas does it when something
    /// changed).
    static void LayoutTree(Transform* root);
    /// Something layouts read changed (a rectangle's values, a UI object's transform, the tree,
    /// an object shown or hidden): every laid-out rectangle is stale. The setters, transforms
    /// and objects call it; code that changes a canvas's fields calls it too.
    static void LayoutChanged() { ++s_layoutVersion; }
    /// Counts the changes of layout inputs (the screen size included).
    static uint64_t LayoutVersion();

private:
    Rect ParentRect();
    void Apply(const Rect& parentRect);
    // Apply for a widget that no root canvas drives.
    void ApplyUndriven(const Rect& parentRect);
    static void LayoutNode(Transform* t, const Rect& parentRect);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0, 0};
    Vec2 _sizeDelta{100, 100};
    Vec2 _written{0, 0};  // local x, y last written by layout
    Rect _rect{-50, -50, 100, 100};
    uint64_t _laidOut = 0;  // LayoutVersion() when _rect was last computed (0: never)
    static inline uint64_t s_layoutVersion = 1;
    static inline std::vector<RectTransform*> s_visited;  // the widgets of one LayoutTree pass
};

}  // namespace engine
