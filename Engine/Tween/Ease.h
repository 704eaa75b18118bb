#pragma once

namespace Engine {

// Shapes of a tween's progress over its duration.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InBounce,
    OutBounce,
};

// Eased value of linear progress t (clamped to [0, 1]); 0 at 0 and 1 at 1, with
// the back eases overshooting in between.
float EaseValue(Ease ease, float t);

}  // namespace Engine
