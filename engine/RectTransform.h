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
#include "engine/Engine.h"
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
    Rect rect() {
        Sync();
        return _rect;
    }
    /// The four corners in world space: bottom left, top left, top right, bottom right. Under
    /// an overlay canvas world space is screen pixels.
    void GetWorldCorners(Vec3 corners[4]);
    /// The screen-pixel box around the widget (overlay canvases).
    Rect ScreenRect() {
        Sync();
        // The HUD asks for the same boxes many times a frame: kept until the rectangle or the
        // world matrix is computed again.
        if (_screenKnown && _screenWorld == transform()->worldVersion()) return _screen;
        return ScreenRectNow();
    }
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
    /// input of its layout changed since it was last laid out).
    void Sync() {
        if (Fresh() && ScreenSizeKnown()) return;  // nothing it depends on changed
        SyncNow();
    }
    /// Lays out every shown widget in the tree under `root`. With `since` (the layout clock at
    /// the end of an earlier pass over the same tree) a subtree with no change after it is left
    /// as it is.
    static void LayoutTree(Transform* root, uint64_t since = 0);
    /// Something every layout reads changed (the tree, a canvas's fields): every laid-out
    /// rectangle is stale. Code that changes a canvas's fields calls it.
    static void LayoutChanged() {
        ++s_clock;
        s_epoch = s_clock;
    }
    /// A layout input of the object of `t` changed (a rectangle's values, its transform): it
    /// and the widgets laid out inside it are stale, and the canvases above it lay out again.
    static void Touched(Transform* t);
    /// The object of `t` was shown (`shown`) or hidden: its canvas lays the tree out again, the
    /// newly shown widgets included.
    static void Shown(Transform* t, bool shown);
    /// The layout clock: counts the changes of layout inputs (the screen size included).
    static uint64_t LayoutVersion();
    /// Whether the whole tree under `root` is laid out as of `since` (the clock when a pass over
    /// it ended): nothing in it changed afterwards and nothing every layout reads changed.
    static bool UnchangedSince(const Transform* root, uint64_t since);

private:
    void SyncNow();
    Rect ScreenRectNow();
    // Whether the screen size is the one the layout clock last saw.
    static bool ScreenSizeKnown() {
        const Input& in = Engine::Current().input;
        return in.screenWidth == s_screenWidth && in.screenHeight == s_screenHeight;
    }
    Rect ParentRect();
    void Apply(const Rect& parentRect);
    // Apply for a widget that no root canvas drives.
    void ApplyUndriven(const Rect& parentRect);
    static void LayoutNode(Transform* t, const Rect& parentRect, uint64_t since);
    // Marks `t`'s widget and the widgets laid out inside it stale (stamped `now`).
    static void MarkStale(Transform* t, uint64_t now);
    // Whether the rectangle and the written position are those of a layout made now.
    bool Fresh() const { return !_stale && _epoch == s_epoch; }

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0, 0};
    Vec2 _sizeDelta{100, 100};
    Vec2 _written{0, 0};  // local x, y last written by layout
    Rect _rect{-50, -50, 100, 100};
    // Stale: an input of this widget's layout or of a widget it is laid out in changed since
    // _rect was computed. A stale widget's widgets inside are stale too.
    bool _stale = true;
    // ScreenRect() of _rect through the world matrix of recomputation _screenWorld.
    bool _screenKnown = false;
    uint64_t _screenWorld = 0;
    Rect _screen{};
    uint64_t _epoch = 0;                 // s_epoch when _rect was last computed
    static inline uint64_t s_clock = 1;  // counts changes of layout inputs
    static inline uint64_t s_epoch = 1;  // the clock at the last change that every layout reads
    static inline std::vector<RectTransform*> s_visited;  // the widgets of one LayoutTree pass
    static inline int s_screenWidth = -1, s_screenHeight = -1;  // as the layout clock last saw it
};

}  // namespace engine
