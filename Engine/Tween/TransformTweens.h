#pragma once
#include "Engine/Core/MathUtil.h"
#include "Engine/Tween/Tween.h"

namespace Engine {

class Transform;

// How an Euler-angle rotation tween turns: the shortest way to the end
// rotation, or through the angles themselves (0 to 360 is a full turn).
enum class RotateMode { Shortest, Beyond360 };

enum class ShakeProperty { Position, Rotation, Scale };

// Tweens of a transform; each has the transform as its target.
TweenHandle TweenMove(Transform& transform, const Vec3& to, float duration);       // world position
TweenHandle TweenLocalMove(Transform& transform, const Vec3& to, float duration);  // local position
TweenHandle TweenScale(Transform& transform, const Vec3& to, float duration);      // local scale
TweenHandle TweenScale(Transform& transform, float to, float duration);
TweenHandle TweenRotate(Transform& transform, const Quat& to, float duration);  // world rotation
TweenHandle TweenRotate(Transform& transform, const Vec3& toEuler, float duration,
                        RotateMode mode = RotateMode::Shortest);
TweenHandle TweenLocalRotate(Transform& transform, const Quat& to, float duration);
TweenHandle TweenLocalRotate(Transform& transform, const Vec3& toEuler, float duration,
                             RotateMode mode = RotateMode::Shortest);

// Shakes the local position, rotation (Euler degrees, applied on top of the
// start rotation) or local scale around the value it has when the shake
// starts, and puts that value back at the end. `strength` is the largest
// offset per axis, `vibrato` the swings per second, `randomness` how far in
// degrees each swing may turn from straight back (0 to 180). Linear ease.
TweenHandle TweenShake(Transform& transform, ShakeProperty property, float duration, const Vec3& strength,
                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

}  // namespace Engine
