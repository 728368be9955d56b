#pragma once
// A camera: where the scene is seen from, and the conversions between screen pixels, viewport
// units and the world.
//
// Conventions:
//   - World space is left-handed: +X right, +Y up, +Z forward. The camera looks along its
//     transform's +Z with its +Y up; the transform's scale is ignored.
//   - Screen points are pixels with the origin at the bottom left; the screen is the engine's
//     input screen size (Input::screenWidth/screenHeight) and the camera covers all of it.
//   - Viewport points run 0..1 across the screen (0, 0 bottom left, 1, 1 top right).
//   - The z of a screen or viewport point is the depth in front of the camera along its
//     forward axis, in world units.
//   - viewMatrix() maps the world to a right-handed eye space looking down -Z and
//     projectionMatrix() maps that to OpenGL clip space (depth -1..1), so a renderer can use
//     projection * view as it is.
//   - Camera::main() is the first enabled camera (in the order cameras were enabled) on an
//     active object named "Main Camera"; when there is none, the first enabled camera at all.
#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees (kept within 0.001..179 when used)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units when orthographic
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    /// The main camera (see above), or null when no camera is enabled.
    static Camera* main();
    /// Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    /// Screen size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    /// Width over height of the screen.
    float aspect() const;

    /// The ray from the near plane through a screen point (pixels, origin bottom left).
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    /// The same; the point's z is ignored.
    Ray ScreenPointToRay(const Vec3& screenPoint) const {
        return ScreenPointToRay(Vec2(screenPoint));
    }
    /// The ray from the near plane through a viewport point (0..1).
    Ray ViewportPointToRay(Vec2 viewportPoint) const;
    /// The same; the point's z is ignored.
    Ray ViewportPointToRay(const Vec3& viewportPoint) const {
        return ViewportPointToRay(Vec2(viewportPoint));
    }

    /// A world point as a screen point (pixels; z = depth in front of the camera).
    Vec3 WorldToScreenPoint(const Vec3& worldPoint) const;
    /// Each of `count` world points as a screen point, as WorldToScreenPoint gives it (the
    /// camera's pose is read once for all of them).
    void WorldToScreenPoints(const Vec3* worldPoints, Vec3* screenPoints, size_t count) const;
    /// A world point as a viewport point (0..1; z = depth in front of the camera).
    Vec3 WorldToViewportPoint(const Vec3& worldPoint) const;
    /// The world point at a screen point and depth z.
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
    /// The world point at a viewport point and depth z.
    Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;
    /// A screen point in viewport units (z kept).
    Vec3 ScreenToViewportPoint(const Vec3& screenPoint) const;
    /// A viewport point in screen pixels (z kept).
    Vec3 ViewportToScreenPoint(const Vec3& viewportPoint) const;

    /// World to eye space (right-handed, looking down -Z).
    Mat4 viewMatrix() const;
    /// Eye space to OpenGL clip space.
    Mat4 projectionMatrix() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    // Half the view's height and width at depth 1 (perspective) or in world units (orthographic).
    Vec2 HalfExtent() const;
    // What a projection to the viewport reads of the camera.
    struct View {
        Quat turnBack;  // the inverse of the camera's rotation
        Vec3 at;
        Vec2 half;
        bool orthographic;
    };
    View ViewNow() const;
    static Vec3 ToViewport(const View& view, const Vec3& worldPoint);
    // tan of half the field of view, worked out again only when the field of view changes.
    mutable float _tanFor = -1, _tan = 0;
};

}  // namespace engine
