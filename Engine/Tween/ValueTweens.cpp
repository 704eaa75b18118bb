/*
 * Builds typed tweens from a getter, a setter and an end value. The public functions all forward
 * to MakeValueTween, which stores the start value at the tween's start and writes a blend of start
 * and end on each update. The value type selects the Blend overload, so a new type needs its own
 * Blend and a thin public function.
 */
#include "Engine/Tween/ValueTweens.h"

#include <memory>

#include "Engine/Tween/ValueTween.h"

namespace Engine {

namespace {

// a(1 - t) + bt rather than a + (b - a)t: exact at both ends.
float Blend(float a, float b, float t) { return a * (1.0f - t) + b * t; }
// The factor is not limited to 0 to 1: from 2 to 10 at 1.1, each component gives -0.2 + 11 = 10.8.
Vec2 Blend(const Vec2& a, const Vec2& b, float t) { return a * (1.0f - t) + b * t; }
Vec3 Blend(const Vec3& a, const Vec3& b, float t) { return a * (1.0f - t) + b * t; }
Color Blend(const Color& a, const Color& b, float t) {
    // Blends alpha in the same way as the other channels, without clamping.
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}
Quat Blend(const Quat& a, const Quat& b, float t) {
    // The ends are returned as given, free of rounding. Slerp may also flip the sign of an end to
    // take the shorter way, which is the same rotation but not the same numbers.
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return glm::slerp(a, b, t);
}

template <class T, class Setter>
TweenHandle MakeValueTween(TweenTarget target, std::function<T()> getter, Setter setter, const T& to, float duration) {
    // The start value is shared because the getter lambda writes it and the setter lambda reads
    // it, and each is stored in its own function object.
    auto from = std::make_shared<T>();
    return ValueTween::Create(
        std::move(target), duration,
        [getter = std::move(getter), from] {
            // Without a getter the start value stays as it was created, which is 0 for a float.
            if (getter) *from = getter();
        },
        [setter = std::move(setter), from, to](float eased) {
            // Reads the start value at each call, so the setter depends on the getter lambda
            // having run first. The end value was copied when the tween was made.
            if (setter) setter(Blend(*from, to, eased));
        });
}

}  // namespace

TweenHandle TweenFloat(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
    return MakeValueTween<float>(std::move(target), std::move(getter), std::move(setter), to, duration);
}

TweenHandle TweenVec2(TweenTarget target, std::function<Vec2()> getter, std::function<void(const Vec2&)> setter,
                      const Vec2& to, float duration) {
    return MakeValueTween<Vec2>(std::move(target), std::move(getter), std::move(setter), to, duration);
}

TweenHandle TweenVec3(TweenTarget target, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                      const Vec3& to, float duration) {
    return MakeValueTween<Vec3>(std::move(target), std::move(getter), std::move(setter), to, duration);
}

TweenHandle TweenColor(TweenTarget target, std::function<Color()> getter, std::function<void(const Color&)> setter,
                       const Color& to, float duration) {
    return MakeValueTween<Color>(std::move(target), std::move(getter), std::move(setter), to, duration);
}

TweenHandle TweenQuat(TweenTarget target, std::function<Quat()> getter, std::function<void(const Quat&)> setter,
                      const Quat& to, float duration) {
    // The Quat type selects the slerp overload, so the result stays a rotation along the way,
    // unlike a blend of single components.
    return MakeValueTween<Quat>(std::move(target), std::move(getter), std::move(setter), to, duration);
}

}  // namespace Engine
