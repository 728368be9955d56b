/*
 * Builds tweens that drive a transform's position, rotation or scale. Plain moves, turns and
 * scalings go through Value(), which pairs a getter and a setter with a target; shakes and punches
 * go through Path(), which adds offsets to a captured origin. Both end in Bind(), which ties the
 * tween to its object and registers it. A null transform gets a warning and Tweens::Dead() in
 * place of a new tween. The callbacks hold the plain Transform pointer, so they do not keep the
 * transform alive.
 */
#include "engine/TransformTweens.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PathTween.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"

namespace engine {

namespace {

// Links a transform tween to its object and registers it.
TweenHandle Bind(Transform* t, TweenHandle tween) {
    // Link and target are set before registering, so the tween is already tied to its object when
    // Tweens receives it.
    tween->SetLink(t->gameObject());
    tween->SetTarget(t);
    return Tweens::Register(std::move(tween));
}

// True means the caller must stop and return Tweens::Dead(). The test has to come before Bind(),
// which dereferences the transform. `what` only names the call in the warning.
bool Missing(Transform* t, const char* what) {
    if (t) return false;
    Log::Warn(Format("%s on a null transform; nothing to tween", what));
    return true;
}

// Callers spell out T, because it cannot be deduced from a lambda passed as a std::function.
// `angles` asks the tween to take the shortest way round and is set only for Euler angle targets.
template <class T>
TweenHandle Value(Transform* t, std::function<T()> get, std::function<void(T)> set, T to,
                  float duration, bool angles = false) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, duration);
    tween->SetShortestAngles(angles);
    return Bind(t, tween);
}

// Each step reads the whole vector afresh and replaces one component, so tweens on different axes
// can run together and other movement on the remaining axes is kept. The world variant writes
// through SetPosition(), so under a rotated parent one world axis may change several local
// components.
TweenHandle Axis(Transform* t, int axis, float to, float duration, bool local, const char* what) {
    if (Missing(t, what)) return Tweens::Dead();
    if (local)
        return Value<float>(
            t, [t, axis] { return t->localPosition()[axis]; },
            [t, axis](float v) {
                Vec3 p = t->localPosition();
                p[axis] = v;
                t->SetLocalPosition(p);
            },
            to, duration);
    return Value<float>(
        t, [t, axis] { return t->position()[axis]; },
        [t, axis](float v) {
            Vec3 p = t->position();
            p[axis] = v;
            t->SetPosition(p);
        },
        to, duration);
}

TweenHandle ScaleAxis(Transform* t, int axis, float to, float duration) {
    if (Missing(t, "DOScale axis")) return Tweens::Dead();
    return Value<float>(
        t, [t, axis] { return t->localScale()[axis]; },
        [t, axis](float v) {
            // Reads the current scale again, not the one at the start, so the other two axes keep
            // whatever was last written to them.
            Vec3 s = t->localScale();
            s[axis] = v;
            t->SetLocalScale(s);
        },
        to, duration);
}

enum class Channel { Position, Rotation, Scale };

// A shake or punch on a local channel: origin read at start, offset added on top.
TweenHandle Path(Transform* t, Channel channel, PathTween::Builder build, float duration) {
    // Shared pointers, because `capture` and `apply` are separate function objects that must see
    // the same stored value. Only the one matching the channel is used, and until `capture` runs
    // it holds zero or the identity.
    auto origin = std::make_shared<Vec3>(0);
    auto originRotation = std::make_shared<Quat>(1, 0, 0, 0);
    std::function<void()> capture;
    std::function<void(const Vec3&)> apply;
    switch (channel) {
        case Channel::Position:
            capture = [t, origin] { *origin = t->localPosition(); };
            // Offsets are added to the captured origin, not to the current position, so they do
            // not pile up: from x = 3, offsets 0.5 and then -0.2 give 3.5 and then 2.8. Anything
            // else writing the local position meanwhile is overwritten.
            apply = [t, origin](const Vec3& o) { t->SetLocalPosition(*origin + o); };
            break;
        case Channel::Scale:
            capture = [t, origin] { *origin = t->localScale(); };
            // The offset is added, not multiplied: 0.5 on a scale of 2 gives 2.5.
            apply = [t, origin](const Vec3& o) { t->SetLocalScale(*origin + o); };
            break;
        case Channel::Rotation:
            capture = [t, originRotation] { *originRotation = t->localRotation(); };
            // The offset is a set of Euler angles multiplied on the right, so it turns the object
            // about its own axes as they stood at the origin rotation.
            apply = [t, originRotation](const Vec3& o) {
                t->SetLocalRotation(*originRotation * Euler(o));
            };
            break;
    }
    return Bind(t, std::make_shared<PathTween>(std::move(capture), std::move(apply),
                                               std::move(build), duration));
}

TweenHandle Shake(Transform* t, Channel channel, float duration, const Vec3& strength, int vibrato,
                  float randomness, bool fadeOut, const char* what) {
    if (Missing(t, what)) return Tweens::Dead();
    // The point count is fixed now, from the duration and vibrato, while the points themselves are
    // made when the tween calls the builder. Capturing by value copies `strength` out of its
    // reference, which may no longer be valid by then.
    const int count = PathTween::PointCount(duration, vibrato);
    return Path(
        t, channel, [=] { return PathTween::ShakePoints(strength, count, randomness, fadeOut); },
        duration);
}

TweenHandle Punch(Transform* t, Channel channel, const Vec3& punch, float duration, int vibrato,
                  float elasticity, const char* what) {
    if (Missing(t, what)) return Tweens::Dead();
    // Works as in Shake(): the count is settled here and the builder keeps its own copy of `punch`
    // for later.
    const int count = PathTween::PointCount(duration, vibrato);
    return Path(
        t, channel, [=] { return PathTween::PunchPoints(punch, count, elasticity); }, duration);
}

}  // namespace

// ---- position ------------------------------------------------------------------------------

TweenHandle DOMove(Transform* t, const Vec3& to, float duration) {
    if (Missing(t, "DOMove")) return Tweens::Dead();
    // The setter converts to local space through the parent as it stands at that step, so the
    // object still heads for the world target while its parent moves.
    return Value<Vec3>(
        t, [t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, to, duration);
}
TweenHandle DOMoveX(Transform* t, float to, float d) {
    return Axis(t, 0, to, d, false, "DOMoveX");
}
TweenHandle DOMoveY(Transform* t, float to, float d) {
    return Axis(t, 1, to, d, false, "DOMoveY");
}
TweenHandle DOMoveZ(Transform* t, float to, float d) {
    return Axis(t, 2, to, d, false, "DOMoveZ");
}

TweenHandle DOLocalMove(Transform* t, const Vec3& to, float duration) {
    if (Missing(t, "DOLocalMove")) return Tweens::Dead();
    // Works in the parent's space, so the object is carried along when the parent moves during the
    // tween.
    return Value<Vec3>(
        t, [t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, to,
        duration);
}
TweenHandle DOLocalMoveX(Transform* t, float to, float d) {
    return Axis(t, 0, to, d, true, "DOLocalMoveX");
}
TweenHandle DOLocalMoveY(Transform* t, float to, float d) {
    return Axis(t, 1, to, d, true, "DOLocalMoveY");
}
TweenHandle DOLocalMoveZ(Transform* t, float to, float d) {
    return Axis(t, 2, to, d, true, "DOLocalMoveZ");
}

// ---- rotation ------------------------------------------------------------------------------

TweenHandle DORotate(Transform* t, const Vec3& euler, float duration) {
    if (Missing(t, "DORotate")) return Tweens::Dead();
    // Interpolates three Euler angles, so the final true asks for the shortest way on them;
    // without it, going from 350 to 10 degrees would run back through 340 degrees instead of on
    // through 20.
    return Value<Vec3>(
        t, [t] { return t->eulerAngles(); }, [t](Vec3 e) { t->SetRotation(Euler(e)); }, euler,
        duration, true);
}

TweenHandle DOLocalRotate(Transform* t, const Vec3& euler, float duration) {
    if (Missing(t, "DOLocalRotate")) return Tweens::Dead();
    // Writes through SetLocalRotation(), which normalizes the rotation and skips the invalidation
    // when nothing changed.
    return Value<Vec3>(
        t, [t] { return t->localEulerAngles(); }, [t](Vec3 e) { t->SetLocalRotation(Euler(e)); },
        euler, duration, true);
}

TweenHandle DORotateQuaternion(Transform* t, const Quat& to, float duration) {
    if (Missing(t, "DORotateQuaternion")) return Tweens::Dead();
    // Tweens the rotation as one quaternion, not as three separate angles, so the shortest-angle
    // option stays off.
    return Value<Quat>(
        t, [t] { return t->rotation(); }, [t](Quat q) { t->SetRotation(q); }, to, duration);
}

TweenHandle DOLocalRotateQuaternion(Transform* t, const Quat& to, float duration) {
    if (Missing(t, "DOLocalRotateQuaternion")) return Tweens::Dead();
    return Value<Quat>(
        t, [t] { return t->localRotation(); }, [t](Quat q) { t->SetLocalRotation(q); }, to,
        duration);
}

// ---- scale ---------------------------------------------------------------------------------

TweenHandle DOScale(Transform* t, const Vec3& to, float duration) {
    if (Missing(t, "DOScale")) return Tweens::Dead();
    return Value<Vec3>(
        t, [t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, to, duration);
}
// Uniform scaling: a target of 2 becomes (2, 2, 2). The null check is left to the vector overload.
TweenHandle DOScale(Transform* t, float to, float duration) {
    return DOScale(t, Vec3(to), duration);
}
TweenHandle DOScaleX(Transform* t, float to, float d) {
    return ScaleAxis(t, 0, to, d);
}
TweenHandle DOScaleY(Transform* t, float to, float d) {
    return ScaleAxis(t, 1, to, d);
}
TweenHandle DOScaleZ(Transform* t, float to, float d) {
    return ScaleAxis(t, 2, to, d);
}

// ---- shake and punch -----------------------------------------------------------------------

TweenHandle DOShakePosition(Transform* t, float duration, const Vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    // The shake works on the local position, so `strength` is measured along the parent's axes and
    // the object still follows a moving parent.
    return Shake(t, Channel::Position, duration, strength, vibrato, randomness, fadeOut,
                 "DOShakePosition");
}
// One strength for all three axes. To shake along a single axis, use the vector overload with
// zeros in the others.
TweenHandle DOShakePosition(Transform* t, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    return DOShakePosition(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle DOShakeRotation(Transform* t, float duration, const Vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    // Here `strength` is in Euler angles, in the unit Euler() takes, not in distance.
    return Shake(t, Channel::Rotation, duration, strength, vibrato, randomness, fadeOut,
                 "DOShakeRotation");
}
TweenHandle DOShakeRotation(Transform* t, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    return DOShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle DOShakeScale(Transform* t, float duration, const Vec3& strength, int vibrato,
                         float randomness, bool fadeOut) {
    // Strength is an amount added to the local scale, so the same value looks stronger on a small
    // object scale than on a large one.
    return Shake(t, Channel::Scale, duration, strength, vibrato, randomness, fadeOut,
                 "DOShakeScale");
}
TweenHandle DOShakeScale(Transform* t, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
    return DOShakeScale(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

TweenHandle DOPunchPosition(Transform* t, const Vec3& punch, float duration, int vibrato,
                            float elasticity) {
    // Punches take the vector before the duration, the reverse of the shakes, and like them act on
    // the local channel.
    return Punch(t, Channel::Position, punch, duration, vibrato, elasticity, "DOPunchPosition");
}
TweenHandle DOPunchScale(Transform* t, const Vec3& punch, float duration, int vibrato,
                         float elasticity) {
    return Punch(t, Channel::Scale, punch, duration, vibrato, elasticity, "DOPunchScale");
}
TweenHandle DOPunchRotation(Transform* t, const Vec3& punch, float duration, int vibrato,
                            float elasticity) {
    return Punch(t, Channel::Rotation, punch, duration, vibrato, elasticity, "DOPunchRotation");
}

}  // namespace engine
