/*
 * Converts points and rays between screen pixels, viewport units and the world, builds the
 * matrices for rendering, and keeps the list of enabled cameras. OnEnable and OnDisable maintain
 * that list, and main() and allCameras() read it. The point conversions meet in viewport units:
 * screen input is divided by the pixel size, mapped to -1..1, scaled by HalfExtent() and turned by
 * the transform's rotation, and world input takes the reverse path. Apart from the cached tangent
 * nothing is remembered, so a result holds only for the pose, lens and screen size at the time of
 * the call.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"

namespace engine {

namespace {
// The pointers are not owned: an entry stays valid only because OnDisable takes it out.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Keeps a depth away from zero so that a point in the camera's plane maps to a far but finite
// screen position instead of infinity.
float SafeDepth(float z) {
    const float eps = 1e-6f;
    if (std::abs(z) >= eps) return z;
    // The sign is kept, so a point just behind the plane stays on its mirrored side: -1e-9 becomes
    // -1e-6, while 0 becomes +1e-6.
    return z < 0 ? -eps : eps;
}
}  // namespace

Camera* Camera::main() {
    const auto& cams = EnabledCameras();
    for (Camera* c : cams)
        if (c->name() == "Main Camera") return c;
    return cams.empty() ? nullptr : cams.front();
}

const std::vector<Camera*>& Camera::allCameras() {
    return EnabledCameras();
}

void Camera::OnEnable() {
    auto& cams = EnabledCameras();
    // A repeated OnEnable keeps the camera's first slot, so the order main() falls back on does
    // not change.
    if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

int Camera::pixelWidth() const {
    // At least 1, because aspect() and the screen-to-viewport conversions divide by these sizes.
    return std::max(1, Engine::Current().input.screenWidth);
}
int Camera::pixelHeight() const {
    return std::max(1, Engine::Current().input.screenHeight);
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vec2 Camera::HalfExtent() const {
    float h;
    if (orthographic) {
        h = orthographicSize;
    } else {
        // The cache is keyed on the raw field of view, not the clamped one, so an out-of-range
        // value also hits it on the next call. For 60 degrees the result is tan(30) = 0.577, the
        // half height at depth 1.
        if (!(fieldOfView == _tanFor)) {
            const float fov = std::clamp(fieldOfView, 0.001f, 179.f);
            _tan = std::tan(fov * 0.5f * kDeg2Rad);
            _tanFor = fieldOfView;
        }
        h = _tan;
    }
    return {h * aspect(), h};
}

Ray Camera::ViewportPointToRay(Vec2 v) const {
    const Transform* t = transform();
    const Quat r = t->rotation();
    const Vec2 ndc = v * 2.f - 1.f;
    const Vec2 half = HalfExtent();
    if (orthographic) {
        // Parallel rays: the viewport point shifts the origin across the near plane and the
        // direction is always forward.
        const Vec3 local(ndc.x * half.x, ndc.y * half.y, nearClipPlane);
        return Ray(t->position() + r * local, r * Vec3(0, 0, 1));
    }
    // With z = 1, multiplying by nearClipPlane lands exactly on the near plane. The direction
    // given to Ray is longer than 1 away from the screen centre.
    const Vec3 dir(ndc.x * half.x, ndc.y * half.y, 1);
    return Ray(t->position() + r * (dir * nearClipPlane), r * dir);
}

Ray Camera::ScreenPointToRay(Vec2 p) const {
    return ViewportPointToRay(
        Vec2(p.x / static_cast<float>(pixelWidth()), p.y / static_cast<float>(pixelHeight())));
}

Camera::View Camera::ViewNow() const {
    const Transform* t = transform();
    return {glm::inverse(t->rotation()), t->position(), HalfExtent(), orthographic};
}

Vec3 Camera::ToViewport(const View& view, const Vec3& w) {
    const Vec3 local = view.turnBack * (w - view.at);
    const Vec2 half = view.half;
    Vec2 ndc;
    if (view.orthographic) {
        ndc = Vec2(local.x / half.x, local.y / half.y);
    } else {
        // Only the divisor is adjusted; the returned z is the true depth, so callers can tell a
        // point behind the camera by its negative z. With half.x = 0.5, a local point at x = 1, z
        // = 4 gives ndc 0.5 and viewport x 0.75.
        const float z = SafeDepth(local.z);
        ndc = Vec2(local.x / (z * half.x), local.y / (z * half.y));
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& w) const {
    return ToViewport(ViewNow(), w);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}

void Camera::WorldToScreenPoints(const Vec3* world, Vec3* screen, size_t count) const {
    const View view = ViewNow();
    const auto w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    for (size_t i = 0; i < count; ++i) {
        // The point is fully worked out before its slot is written, so both pointers may name the
        // same array.
        const Vec3 v = ToViewport(view, world[i]);
        screen[i] = {v.x * w, v.y * h, v.z};
    }
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    const Transform* t = transform();
    const Vec2 ndc = Vec2(v) * 2.f - 1.f;
    const Vec2 half = HalfExtent();
    // Undoes ToViewport: perspective offsets grow with depth, orthographic ones do not. In
    // perspective, depth 0 gives the camera's own position whatever x and y are.
    const Vec3 local = orthographic ? Vec3(ndc.x * half.x, ndc.y * half.y, v.z)
                                    : Vec3(ndc.x * half.x * v.z, ndc.y * half.y * v.z, v.z);
    return t->position() + t->rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Mat4 Camera::viewMatrix() const {
    const Transform* t = transform();
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    // The flip is applied after the inverse, in camera space: a point 5 units ahead has z = +5
    // there and -5 in eye space.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    const float n = nearClipPlane, f = farClipPlane;
    if (orthographic) {
        const Vec2 half = HalfExtent();
        return glm::orthoRH_NO(-half.x, half.x, -half.y, half.y, n, f);
    }
    // Must stay the same clamp as in HalfExtent(), or the rendered image and the point conversions
    // would disagree.
    const float fov = std::clamp(fieldOfView, 0.001f, 179.f);
    return glm::perspectiveRH_NO(fov * kDeg2Rad, aspect(), n, f);
}

}  // namespace engine
