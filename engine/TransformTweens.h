#pragma once
// Tweens of a transform's position, rotation and scale. Each one is linked to the transform's
// GameObject (killed when it is destroyed) and has the transform as its target, so
// Tweens::Kill(transform) or Tweens::Kill(gameObject) stops them. A null transform gets a
// logged warning and an already killed tween.
//
// Rotations take Euler angles in degrees and turn the shortest way on each axis; the Quat
// forms blend spherically. Shakes and punches work on local values and end exactly where they
// started.
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

class Transform;

/// World position to `to`.
TweenHandle DOMove(Transform* t, const Vec3& to, float duration);
/// One axis of the world position.
TweenHandle DOMoveX(Transform* t, float to, float duration);
TweenHandle DOMoveY(Transform* t, float to, float duration);
TweenHandle DOMoveZ(Transform* t, float to, float duration);
/// Local position to `to`.
TweenHandle DOLocalMove(Transform* t, const Vec3& to, float duration);
/// One axis of the local position.
TweenHandle DOLocalMoveX(Transform* t, float to, float duration);
TweenHandle DOLocalMoveY(Transform* t, float to, float duration);
TweenHandle DOLocalMoveZ(Transform* t, float to, float duration);

/// World rotation to Euler angles `euler`.
TweenHandle DORotate(Transform* t, const Vec3& euler, float duration);
/// Local rotation to Euler angles `euler`.
TweenHandle DOLocalRotate(Transform* t, const Vec3& euler, float duration);
/// World rotation to `to`.
TweenHandle DORotateQuaternion(Transform* t, const Quat& to, float duration);
/// Local rotation to `to`.
TweenHandle DOLocalRotateQuaternion(Transform* t, const Quat& to, float duration);

/// Local scale to `to`.
TweenHandle DOScale(Transform* t, const Vec3& to, float duration);
/// Local scale to `to` on every axis.
TweenHandle DOScale(Transform* t, float to, float duration);
/// One axis of the local scale.
TweenHandle DOScaleX(Transform* t, float to, float duration);
TweenHandle DOScaleY(Transform* t, float to, float duration);
TweenHandle DOScaleZ(Transform* t, float to, float duration);

/// Shakes the local position by up to `strength` (per axis) with `vibrato` swings per second;
/// `randomness` (0..180 degrees) bends each swing's direction.
TweenHandle DOShakePosition(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
TweenHandle DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
/// Shakes the local rotation by up to `strength` degrees (per axis).
TweenHandle DOShakeRotation(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
TweenHandle DOShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
/// Shakes the local scale by up to `strength` (per axis).
TweenHandle DOShakeScale(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
TweenHandle DOShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);

/// Pushes the local position by `punch` and springs back `vibrato` times per second;
/// `elasticity` (0..1) is how far each swing passes the origin.
TweenHandle DOPunchPosition(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);
/// Punches the local scale.
TweenHandle DOPunchScale(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                         float elasticity = 1);
/// Punches the local rotation by `punch` Euler degrees.
TweenHandle DOPunchRotation(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);

}  // namespace engine
