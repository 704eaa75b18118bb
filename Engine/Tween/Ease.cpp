/*
 * Maps linear tween progress to eased progress with one closed formula per curve. EaseValue clamps
 * its input and then picks the formula; both bounce eases share OutBounce.
 */
#include "Engine/Tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float Pi = 3.14159265358979f;
// Overshoot of the back eases: about 10% past the end.
constexpr float BackOvershoot = 1.70158f;

// Four parabolas, each shifted to its own lowest point and lifted so that the pieces meet at 1. At
// t = 2 / d the second gives 0.25 + 0.75 = 1, and at t = 1 the last gives 0.015625 + 0.984375 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            // u falls from 1 at the midpoint to 0 at the end, mirroring the first half: t = 0.75
            // gives u = 0.5 and a result of 0.875.
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u / 2.0f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::InBack: {
            // One more than the overshoot, so the two terms differ by exactly 1 at t = 1. Midway
            // the curve is below zero, at about -0.088.
            constexpr float c3 = BackOvershoot + 1.0f;
            return c3 * t * t * t - BackOvershoot * t * t;
        }
        case Ease::OutBack: {
            constexpr float c3 = BackOvershoot + 1.0f;
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + BackOvershoot * u * u;
        }
        case Ease::InBounce:
            // OutBounce flipped in both time and value, so the small bounces come first.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
    }
    return t;
}

}  // namespace Engine
