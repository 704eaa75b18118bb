#pragma once
#include "Engine/Core/Fields.h"
#include "Engine/Core/MathUtil.h"

namespace Engine {

// Where content sits inside a rectangle: text in a label, children in a layout group.
enum class AlignmentAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

template <>
const EnumNames* EnumNamesOf<AlignmentAnchor>();

// The anchor as fractions of the free space: x 0 left .. 1 right, y 0 bottom .. 1 top.
Vec2 AlignmentFraction(AlignmentAnchor anchor);

}  // namespace Engine
