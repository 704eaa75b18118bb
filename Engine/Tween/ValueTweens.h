#pragma once
#include <functional>

#include "Engine/Core/MathUtil.h"
#include "Engine/Tween/Tween.h"
#include "Engine/Tween/TweenTarget.h"

namespace Engine {

// Generic tweens over a getter and a setter: the getter is read once when the
// tween starts, the setter is called each frame. Pass the object that owns the
// value as the target, so the tween ends quietly once the object is destroyed
// (the getter and setter are never called after that) and KillTweensOf finds
// it. A user-interface fade, for instance:
//   TweenFloat(&group, [&group] { return group.Alpha(); }, [&group](float a) { group.SetAlpha(a); }, 0.0f, 0.3f);
// Values move unclamped between start and end, so back eases overshoot;
// rotations take the shortest way.
TweenHandle TweenFloat(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration);
TweenHandle TweenVec2(TweenTarget target, std::function<Vec2()> getter, std::function<void(const Vec2&)> setter,
                      const Vec2& to, float duration);
TweenHandle TweenVec3(TweenTarget target, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                      const Vec3& to, float duration);
TweenHandle TweenColor(TweenTarget target, std::function<Color()> getter, std::function<void(const Color&)> setter,
                       const Color& to, float duration);
TweenHandle TweenQuat(TweenTarget target, std::function<Quat()> getter, std::function<void(const Quat&)> setter,
                      const Quat& to, float duration);

}  // namespace Engine
